#include "engine/scene/Scene.h"

#include "engine/scene/Engine.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Builders are registered once per process, as a game's list of scenes is.
std::unordered_map<std::string, SceneManager::Builder>& Builders() {
    static std::unordered_map<std::string, SceneManager::Builder> builders;
    return builders;
}
} // namespace

std::vector<GameObject*> Scene::RootObjects() const {
    return Engine::Current().RootObjectsOf(this);
}

void SceneManager::Register(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}
bool SceneManager::IsRegistered(const std::string& name) {
    return Builders().count(name) > 0;
}
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders())
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}
const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) {
    auto it = Builders().find(name);
    return it == Builders().end() ? nullptr : &it->second;
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().QueueSceneLoad(name, mode);
}
Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Engine::Current().LoadSceneNow(name, mode);
}
void SceneManager::UnloadScene(const std::string& name) {
    auto& e = Engine::Current();
    e.UnloadScene(e.FindScene(name));
}
Scene* SceneManager::ActiveScene() {
    return Engine::Current().ActiveScene();
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    return Engine::Current().FindScene(name);
}
std::vector<Scene*> SceneManager::LoadedScenes() {
    return Engine::Current().LoadedScenes();
}
Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return Engine::Current().SceneLoaded();
}

} // namespace engine
