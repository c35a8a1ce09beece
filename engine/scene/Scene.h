#pragma once
// Scenes by name. A scene is built by a registered builder function when it
// loads; unloading destroys its objects, except those kept on load, which
// live in the engine's persistent scene.
#include "engine/base/Event.h"

#include <functional>
#include <memory>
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
    // The scene's place in the registration order; -1 when not registered.
    int BuildIndex() const;
    // Built but held back: its root objects wait inactive for ActivateScene.
    bool IsHeld() const { return !_held.empty(); }
    std::vector<GameObject*> RootObjects() const;

private:
    friend class Engine;
    friend class SceneManager;
    std::string _name;
    int _handle = 0;
    bool _loaded = false;
    std::vector<GameObject*> _held; // roots that were active when the build ended
};

// The progress of a scene load started with LoadSceneAsync.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(bool done = false) : _done(done) {}
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : 0.0f; }

private:
    friend class Engine;
    bool _done = false;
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
    // Builds the scene additively but holds it: its root objects stay
    // inactive (no creation step, no start) until ActivateScene, which also
    // makes it the active scene and raises SceneLoaded. For loading screens.
    static Scene* LoadSceneHeld(const std::string& name);
    static void ActivateScene(Scene* scene);
    static void SetActiveScene(Scene* scene);
    // Queues the load like LoadScene; the operation reads done once it ran.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Scenes are numbered in the order they were registered, as a build's scene list.
    static int BuildIndexOf(const std::string& name);
    static std::string NameOfBuildIndex(int index);
    static void UnloadScene(const std::string& name);
    static Scene* ActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> LoadedScenes();

    static Event<Scene&, LoadSceneMode>& SceneLoaded();
};

} // namespace engine
