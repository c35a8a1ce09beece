/*
 * Keeps a process-wide registry of scene builders and forwards the loading, unloading and lookup
 * of scenes to the current Engine. The registry is a map from name to builder plus a list of names
 * in order of first registration, from which build indices are read. Register has to keep the two
 * in step.
 */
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
std::vector<std::string>& BuildOrder() {
    static std::vector<std::string> order;
    return order;
}
} // namespace

std::vector<GameObject*> Scene::RootObjects() const {
    return Engine::Current().RootObjectsOf(this);
}

void SceneManager::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder but adds no second entry to the order, so
    // existing build indices don't shift.
    if (!Builders().count(name))
        BuildOrder().push_back(name);
    Builders()[name] = std::move(builder);
}
int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& order = BuildOrder();
    auto it = std::find(order.begin(), order.end(), name);
    // With A, B and C registered in that order, B gives 1.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}
std::string SceneManager::NameOfBuildIndex(int index) {
    const auto& order = BuildOrder();
    // The range test comes before the cast to size_t, so the -1 of an unknown scene gives an empty
    // name instead of a huge index.
    return index >= 0 && index < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(index)] : "";
}
int Scene::BuildIndex() const {
    return SceneManager::BuildIndexOf(_name);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadSceneMode mode) {
    auto operation = std::make_shared<SceneLoadOperation>();
    // The engine is handed the same operation the caller gets, and sets its private done flag as a
    // friend.
    Engine::Current().QueueSceneLoad(name, mode, operation);
    return operation;
}
bool SceneManager::IsRegistered(const std::string& name) {
    return Builders().count(name) > 0;
}
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders())
        names.push_back(name);
    // The map has no fixed order, so the sort is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) {
    auto it = Builders().find(name);
    // The pointer leads into the map itself. Later registrations of other names don't move it, and
    // registering this name again changes the builder it points to.
    return it == Builders().end() ? nullptr : &it->second;
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().QueueSceneLoad(name, mode);
}
Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Engine::Current().LoadSceneNow(name, mode);
}
Scene* SceneManager::LoadSceneHeld(const std::string& name) {
    return Engine::Current().LoadSceneNow(name, LoadSceneMode::Additive, false);
}
void SceneManager::ActivateScene(Scene* scene) {
    Engine::Current().ActivateScene(scene);
}
void SceneManager::SetActiveScene(Scene* scene) {
    Engine::Current().SetActiveScene(scene);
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
