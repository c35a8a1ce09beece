#pragma once
// Scenes by name. A scene is built by a registered builder function when it
// loads; unloading destroys its objects, except those kept on load, which
// live in the engine's persistent scene.
#include "engine/base/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    std::vector<GameObject*> RootObjects() const;

private:
    friend class Engine;
    friend class SceneManager;
    std::string _name;
    int _handle = 0;
    bool _loaded = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // The builder registered under name, or null.
    static const Builder* FindBuilder(const std::string& name);
    // The registered scene names, in alphabetical order.
    static std::vector<std::string> RegisteredNames();
    // Loads at the start of the next frame, as the engine does between frames.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now: unloads (Single), builds the scene, then raises SceneLoaded.
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(const std::string& name);
    static Scene* ActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> LoadedScenes();

    static Event<Scene&, LoadSceneMode>& SceneLoaded();
};

} // namespace engine
