#pragma once
// The frame loop and the owner of every scene object.
//
// One frame (Step):
//   1. pending scene loads
//   2. Input hooks (event and pointer dispatch)
//   3. fixed steps: FixedUpdate of components, then Physics hooks, as many
//      times as the accumulated game time allows
//   4. Start of components enabled since the last frame (those StartNow
//      started already are passed by), then Update
//   5. frame routines resume, then main-thread async continuations
//   6. Tween hooks
//   7. LateUpdate
//   8. deferred destroys
//   9. Draw hooks
// Exactly one Engine is current at a time; the static facades (Time, Random,
// SceneManager, Object destroy calls) act on it.
//
// Game code may do anything from inside any call the engine makes:
// - Destroying at once (DestroyImmediate, an immediate scene load or unload)
//   runs the OnDisable / OnDestroy calls at once and empties Refs at once,
//   but the memory is freed only when no engine call or routine step is on
//   the stack (at the latest, at the end of the frame's deferred destroys).
//   So a routine or an Update may destroy its own object and return safely,
//   and a per-frame pass runs every component that was in the list when it
//   began and is still alive, once, in order.
// - The engine walks copies of component lists while their OnDisable /
//   OnDestroy calls run. A component added to an object being destroyed goes
//   with it without waking; an object created under one is born destroyed.
// - A game call that throws (a lifecycle call, a frame hook, a tween
//   callback, an event listener) is logged as an error naming the object and
//   component, skipped, and the frame goes on.
// - Clocks accumulate in double precision; the Time facade reads as float.
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScratchLists.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class MainThreadScheduler;

enum class FramePhase { Input, Physics, Tweens, Draw };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of unscaledDelta seconds.
    void Step(float unscaledDelta);

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Services that live as long as this engine (the tween manager, ...):
    // made on first use from the engine, destroyed with it after its objects,
    // newest first.
    template <typename T> T& Service() {
        static const char key = 0;
        for (auto& s : _services)
            if (s.key == &key)
                return *static_cast<T*>(s.object.get());
        auto object = std::make_shared<T>(*this);
        T& service = *object;
        _services.push_back({&key, std::move(object)});
        return service;
    }

    RoutineRunner& Routines() { return _routines; }
    MainThreadScheduler& Scheduler() { return *_scheduler; }

    // Lifecycle entry points used by GameObject, Component and Template.
    void Register(std::unique_ptr<GameObject> object);
    void ComponentAdded(Component& c);
    void Activate(GameObject& root);   // root became active in hierarchy
    void Deactivate(GameObject& root); // root became inactive in hierarchy
    void ComponentEnabledChanged(Component& c);
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void KeepOnLoad(GameObject* object);
    // Takes object out of play at this frame's deferred destroys, where
    // Destroy would remove it, but keeps it for reuse: until then it reads
    // as destroying (IsDestroying), as after Destroy; then it is deactivated,
    // every Ref to it and to what lies below it reads empty from then on
    // (RenewRefs), and park receives it (an ObjectPool). An object destroyed
    // meanwhile is destroyed instead.
    void Recycle(GameObject& object, void (*park)(GameObject&));
    // Runs Start at once on the live components of root and of the active
    // objects below it that have not started yet, instead of at the next
    // frame's start step: an object activated in the middle of a frame (a
    // copy taken from a pool) then takes part in this frame's LateUpdate.
    void StartNow(GameObject& root);
    // Every Ref to root, to the objects below it and to their components reads
    // empty from now on, as if they had been destroyed; they stay as they are.
    // Its components start again: Start runs before their next Update.
    void RenewRefs(GameObject& root);
    void BeginCreationBatch();
    void EndCreationBatch();

    template <typename T> T* FindObjectOfType() const {
        for (auto& o : _objects) {
            if (o->_dead || !o->ActiveInHierarchy())
                continue;
            if (auto* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : _objects)
            if (!o->_dead && o->ActiveInHierarchy())
                for (T* t : o->GetComponents<T>())
                    out.push_back(t);
        return out;
    }
    std::size_t ObjectCount() const;

    // Time state behind the Time facade. The running sums are doubles: a float
    // clock loses a frame's worth of time per step after days of play.
    struct Clock {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        double gameTime = 0;
        double realtime = 0;
        double sinceLevelLoad = 0;
        float fixedDeltaTime = 0.02f;
        float fixedAccumulator = 0;
        uint64_t frame = 0;
        int targetFrameRate = -1;
    };
    Clock& GetClock() { return _clock; }

    // Scene state behind the SceneManager facade.
    Scene* ActiveScene() const { return _activeScene; }
    Scene* PersistentScene() const { return _persistent.get(); }
    std::vector<Scene*> LoadedScenes() const;
    // activate false holds the scene (see SceneManager::LoadSceneHeld).
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode, bool activate = true);
    void ActivateScene(Scene* scene);
    void SetActiveScene(Scene* scene);
    void QueueSceneLoad(const std::string& name, LoadSceneMode mode,
                        std::shared_ptr<SceneLoadOperation> operation = nullptr);
    void UnloadScene(Scene* scene);
    Scene* FindScene(const std::string& name) const;
    Event<Scene&, LoadSceneMode>& SceneLoaded() { return _sceneLoaded; }
    // After many objects went (a scene unloaded, a pool trimmed): the memory
    // the allocator then holds free goes back to the system once they are freed.
    void ReleaseHeapAfterFrees() { _releaseHeap = true; }
    // The app's window lost (false) or regained (true) the input focus.
    Event<bool>& FocusChanged() { return _focusChanged; }
    std::vector<GameObject*> RootObjectsOf(const Scene* scene) const;

private:
    // Appends Refs to the components of root and of the active objects below
    // it: calls made on them afterwards may change the hierarchy.
    void ActiveSubtreeComponents(GameObject& root, std::vector<Ref<Component>>& out);
    // Counts engine calls into game code on the stack; destroyed objects are
    // freed only when none is (see Settle).
    class Busy {
    public:
        explicit Busy(Engine& e) : _e(e) { ++_e._busy; }
        ~Busy() {
            --_e._busy;
            _e.Settle();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Engine& _e;
    };
    void Settle();
    // Hands memory the allocator holds free back to the system.
    static void ReleaseFreeHeap();
    // Runs one lifecycle call of c; a throw is logged and skipped.
    void Call(Component& c, void (Component::*step)(), const char* name);
    // Runs step on every started, live component of the per-frame list, in order.
    template <typename F> void EachStarted(const char* name, std::uint8_t idleBit, F step);
    void LogThrow(Component& c, const char* name);
    void RunHooks(FramePhase phase);
    void AwakeAndEnable(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FlushDestroys();
    void Compact();
    void Unlist(Component& c);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Component>> _graveyard; // destroyed components not freed yet
    bool _releaseHeap = false; // free memory goes back to the system once the dead are freed
    int _busy = 0;
    std::vector<Component*> _components; // every live component, in creation order (null when gone)
    // Beside each of _components, its _idleSteps as last seen: read from
    // this dense list, a component without the step costs no visit to it.
    std::vector<std::uint8_t> _idleSteps;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _startScratch;
    std::vector<Ref<Object>> _pendingDestroys;
    struct PendingRecycle {
        Ref<GameObject> object;
        void (*park)(GameObject&);
        GameObject* resolved = nullptr; // object, read before any of the flush's parking
    };
    std::vector<PendingRecycle> _pendingRecycles;
    std::vector<PendingRecycle> _recycleScratch;
    // Working lists of activation, destruction and compaction, one per
    // nesting level (an OnEnable may activate another object), kept so that
    // pooled objects going in and out allocate nothing.
    ScratchLists<GameObject*> _objectLists;
    ScratchLists<Ref<Component>> _componentLists;
    ScratchLists<Component*> _plainComponentLists;
    ScratchLists<Ref<Object>> _destroyLists;
    ScratchLists<std::unique_ptr<GameObject>> _deadLists;
    std::vector<std::vector<Component*>> _batches;
    // Hooks live in a deque so a running hook stays put while others are added;
    // removal only marks, and the list is compacted when no hook is running.
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool live = true;
    };
    std::deque<Hook> _hooks;
    int _nextHook = 1;
    int _runningHooks = 0;
    bool _hooksDirty = false;
    bool _needsCompaction = false;

    RoutineRunner _routines;
    std::unique_ptr<MainThreadScheduler> _scheduler;
    Clock _clock;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    std::vector<PendingLoad> _pendingLoads;
    Event<Scene&, LoadSceneMode> _sceneLoaded;
    Event<bool> _focusChanged;
    struct ServiceSlot {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<ServiceSlot> _services;
    Engine* _previous = nullptr;
};

// Facades over the current engine, named as the game uses them.
void Destroy(Object* object);
void Destroy(const Ref<Object>& object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
template <typename T> T* FindObjectOfType() {
    return Engine::Current().FindObjectOfType<T>();
}
template <typename T> std::vector<T*> FindObjectsOfType() {
    return Engine::Current().FindObjectsOfType<T>();
}

// Opens a creation batch for its lifetime: components added meanwhile get
// their Awake and OnEnable once the whole batch is built, as when a scene
// or a template copy appears at once.
class CreationBatch {
public:
    CreationBatch() { Engine::Current().BeginCreationBatch(); }
    ~CreationBatch() { Engine::Current().EndCreationBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
};

} // namespace engine
