#include "engine/scene/Engine.h"

#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/routine/FramePool.h"
#include "engine/routine/Task.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <optional>
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace engine {

namespace {
Engine* g_current = nullptr;
} // namespace

Engine::Engine() : _scheduler(std::make_unique<MainThreadScheduler>()) {
    // Engines nest like a stack: the destructor puts the previous one back, so they must be
    // destroyed in reverse order of creation.
    _previous = g_current;
    g_current = this;
    // Kept out of _scenes, so LoadedScenes and FindScene do not return it and a single-mode load
    // leaves its objects alone.
    _persistent = std::make_unique<Scene>();
    _persistent->_name = "DontDestroyOnLoad";
    _persistent->_handle = -1;
    _persistent->_loaded = true;
    // An untitled scene exists before any load, as in an empty editor scene.
    auto first = std::make_unique<Scene>();
    first->_name = "Untitled";
    first->_handle = _nextSceneHandle++;
    first->_loaded = true;
    _activeScene = first.get();
    _scenes.push_back(std::move(first));
}

Engine::~Engine() {
    // Tear down every object with its lifecycle calls, children with parents.
    ++_busy;
    // The size is read again on each pass, so objects created by teardown calls are destroyed too.
    // The raised _busy keeps Settle from compacting the list under the index.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (!_objects[i]->_dead && !_objects[i]->_transform->Parent())
            DestroyNow(*_objects[i]);
    _routines.StopEverything();
    _scheduler->Clear(); // destroys the tasks still waiting, and their locals
    _graveyard.clear();
    _objects.clear();
    // Popped one at a time so that the service added last ends first; clear() promises no such
    // order.
    while (!_services.empty())
        _services.pop_back();
    // Restored last, since destructors run above may still ask for Current().
    g_current = _previous;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    _hooks.push_back({_nextHook, phase, std::move(hook)});
    return _nextHook++;
}

// A hook may be removed while RunHooks is walking the list, so the entry is only marked dead here.
// The outermost RunHooks erases it when its counter is back at 0; outside a walk it goes at once.
void Engine::RemoveHook(int id) {
    for (auto& h : _hooks)
        if (h.id == id)
            h.live = false;
    _hooksDirty = true;
    if (_runningHooks == 0) {
        std::erase_if(_hooks, [](const Hook& h) { return !h.live; });
        _hooksDirty = false;
    }
}

void Engine::RunHooks(FramePhase phase) {
    ++_runningHooks;
    // Hooks added meanwhile wait for the next pass.
    for (std::size_t i = 0, n = _hooks.size(); i < n; ++i) {
        if (!_hooks[i].live || _hooks[i].phase != phase)
            continue;
        try {
            _hooks[i].fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A frame hook threw: ") + e.what() + "; skipped");
        } catch (...) {
            Log::Error("A frame hook threw an unknown exception; skipped");
        }
    }
    if (--_runningHooks == 0 && _hooksDirty) {
        std::erase_if(_hooks, [](const Hook& h) { return !h.live; });
        _hooksDirty = false;
    }
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](auto& o) { return !o->_dead; }));
}

// --- the frame ---------------------------------------------------------------

namespace {
// The message of the exception being handled.
std::string CurrentError() {
    try {
        // Needs an exception being handled, so call this only from within a catch block: a bare
        // throw with none active ends the program.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

void Engine::LogThrow(Component& c, const char* name) {
    Log::Error(std::string(name) + " of " + c.Describe() + " threw: " + CurrentError() + "; skipped");
}

// Keeps a throw inside the one component. The caller goes on as if the step had returned, so a
// component whose Awake threw is still enabled and later started.
void Engine::Call(Component& c, void (Component::*step)(), const char* name) {
    try {
        (c.*step)();
    } catch (...) {
        LogThrow(c, name);
    }
}

template <typename F> void Engine::EachStarted(const char* name, std::uint8_t idleBit, F step) {
    // The try sits outside the inner loop so that the common, throw-free pass
    // is a plain loop; a throw is logged and the walk goes on after it.
    const std::size_t n = _components.size();
    Component* current = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        try {
            for (; i < n; ++i) {
                if (_idleSteps[i] & idleBit)
                    continue;
                if (current = _components[i]; current && current->_live && current->_started) {
                    step(*current);
                    // Still readable if the step destroyed it: freed at the frame's end.
                    _idleSteps[i] |= current->_idleSteps;
                }
            }
        } catch (...) {
            LogThrow(*current, name); // its memory stays until the frame's end
        }
    }
}

// Both tests are needed: an outer call or a suspended-to-be routine step further up the stack may
// still be using an object that has been destroyed.
void Engine::Settle() {
    if (_busy == 0 && _routines.RunningDepth() == 0)
        Compact();
}

void Engine::Step(float unscaledDelta) {
    std::optional<Busy> busy(std::in_place, *this);
    auto& c = _clock;
    ++c.frame;
    c.unscaledDeltaTime = unscaledDelta;
    c.deltaTime = unscaledDelta * c.timeScale;
    c.gameTime += c.deltaTime;
    c.realtime += unscaledDelta;
    c.sinceLevelLoad += c.deltaTime;
    _routines.BeginFrame(c.frame);

    // 1. scene loads queued during the last frame
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& l : loads) {
        LoadSceneNow(l.name, l.mode);
        if (l.operation)
            l.operation->_done = true; // done, loaded or not: nothing more will happen
    }

    // 2. input
    RunHooks(FramePhase::Input);

    // 3. fixed steps
    c.fixedAccumulator += c.deltaTime;
    while (c.fixedDeltaTime > 0 && c.fixedAccumulator >= c.fixedDeltaTime) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        EachStarted("FixedUpdate", Component::kIdleFixedUpdate, [](Component& comp) { comp.FixedUpdate(); });
        RunHooks(FramePhase::Physics);
    }

    // 4. starts, then updates
    // Swap with a scratch list so that both keep their capacity.
    _startScratch.swap(_pendingStarts);
    for (auto& ref : _startScratch) {
        Component* comp = ref.Get();
        if (!comp)
            continue;
        comp->_startQueued = false;
        if (comp->_live && !comp->_started) {
            comp->_started = true;
            Call(*comp, &Component::Start, "Start");
        }
    }
    _startScratch.clear();
    EachStarted("Update", Component::kIdleUpdate, [](Component& comp) { comp.Update(); });

    // 5. routines, then async continuations
    _routines.ResumeAll(c.deltaTime, c.unscaledDeltaTime);
    _scheduler->RunPending(c.realtime);

    // 6. tweens
    RunHooks(FramePhase::Tweens);

    // 7. late updates
    EachStarted("LateUpdate", Component::kIdleLateUpdate, [](Component& comp) { comp.LateUpdate(); });

    // 8. deferred destroys, and freeing what was destroyed during the frame
    busy.reset();
    FlushDestroys();

    // 9. draw
    Busy drawing(*this);
    RunHooks(FramePhase::Draw);
}

// --- creation and lifecycle ----------------------------------------------------

void Engine::Register(std::unique_ptr<GameObject> object) {
    if (object->_dead) // born destroyed (see GameObject::Create)
        _needsCompaction = true;
    _objects.push_back(std::move(object));
}

// Batches form a stack. While one is open, ComponentAdded puts new components in the innermost one
// instead of waking them, so that they wake only after the whole group has been built.
void Engine::BeginCreationBatch() {
    _batches.emplace_back();
}

void Engine::EndCreationBatch() {
    Busy busy(*this);
    // Taken off the stack before anything wakes: a component added by an Awake below then wakes at
    // once or joins the enclosing batch, and the list being walked does not grow.
    auto batch = std::move(_batches.back());
    _batches.pop_back();
    // Hold references: an Awake may destroy objects of the same batch.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& ref : refs) {
        Component* comp = ref.Get();
        if (!comp)
            continue;
        // Cleared also for a component left asleep, because Activate passes over queued ones and
        // could not wake it later.
        comp->_awakeQueued = false;
        if (!comp->_destroying && comp->_gameObject->ActiveInHierarchy())
            AwakeAndEnable(*comp);
    }
}

void Engine::ComponentAdded(Component& c) {
    if (c._gameObject->_tearingDown || c._gameObject->_dead) {
        // Nothing of it may run: its object's destroy has begun.
        c._gone = c._destroying = true;
        if (&c != c._gameObject->_transform)
            Log::Warning("A component added to '" + c._gameObject->Name() +
                         "', which is being destroyed, goes with it without waking.");
        return;
    }
    Busy busy(*this);
    // The per-frame lists skip transforms: they have no per-frame steps, and
    // they are half of all components.
    if (&c != c._gameObject->_transform) {
        c._updateIndex = _components.size();
        _components.push_back(&c);
        _idleSteps.push_back(c._idleSteps);
    }
    if (!_batches.empty()) {
        c._awakeQueued = true;
        _batches.back().push_back(&c);
        return;
    }
    if (c._gameObject->ActiveInHierarchy())
        AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component& c) {
    Ref<Component> ref(&c);
    if (!c._awoken) {
        // Set before the call, as Awake may switch its own component off and on, which leads back
        // here. This flag then stops a second Awake, and the _live test below stops a second
        // OnEnable.
        c._awoken = true;
        Call(c, &Component::Awake, "Awake");
        if (!ref || c._destroying)
            return;
    }
    if (c._enabled && !c._live && c._gameObject->ActiveInHierarchy())
        Enable(c);
}

void Engine::Enable(Component& c) {
    // Set before OnEnable so that OnEnable can start routines; StartRoutine refuses a component
    // that is not live.
    c._live = true;
    Call(c, &Component::OnEnable, "OnEnable");
    if (&c == c._gameObject->_transform) {
        c._started = true; // nothing to start
        return;
    }
    // OnEnable may have disabled the component again, hence the test of _live. _startQueued keeps
    // a component that is toggled several times before its Start in the queue only once.
    if (!c._started && !c._startQueued && c._live) {
        c._startQueued = true;
        _pendingStarts.emplace_back(&c);
    }
}

void Engine::Disable(Component& c) {
    if (!c._live)
        return;
    // Cleared first, so that neither OnDisable nor the destructors of stopped routines can start
    // new ones through StartRoutine, and a nested Disable returns at once.
    c._live = false;
    _routines.StopAll(&c);
    Call(c, &Component::OnDisable, "OnDisable");
}

// Lists parents before children. With activeOnly, a child that is switched off is left out with
// everything below it, but the root is listed whatever its own flag says.
static void Subtree(GameObject& root, std::vector<GameObject*>& out, bool activeOnly) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        GameObject& go = child->GetGameObject();
        if (!activeOnly || go.ActiveSelf())
            Subtree(go, out, activeOnly);
    }
}

void Engine::Activate(GameObject& root) {
    Busy busy(*this);
    auto objects = _objectLists.Take();
    Subtree(root, *objects, true);
    // All components are gathered as weak references before the first one wakes, since an Awake
    // may change component lists and the hierarchy. Each is then checked again just before its
    // turn.
    auto comps = _componentLists.Take();
    for (GameObject* go : *objects)
        for (auto& c : go->_components)
            if (!c->_awakeQueued)
                comps->emplace_back(c.get());
    for (auto& ref : *comps)
        if (Component* c = ref.Get(); c && !c->_destroying && c->_gameObject->ActiveInHierarchy())
            AwakeAndEnable(*c);
}

void Engine::ActiveSubtreeComponents(GameObject& root, std::vector<Ref<Component>>& out) {
    auto objects = _objectLists.Take();
    Subtree(root, *objects, true);
    for (GameObject* go : *objects)
        for (auto& c : go->_components)
            out.emplace_back(c.get());
}

void Engine::Deactivate(GameObject& root) {
    Busy busy(*this);
    auto comps = _componentLists.Take();
    ActiveSubtreeComponents(root, *comps);
    for (auto& ref : *comps)
        if (Component* c = ref.Get())
            Disable(*c);
}

void Engine::StartNow(GameObject& root) {
    Busy busy(*this);
    auto comps = _componentLists.Take();
    ActiveSubtreeComponents(root, *comps);
    // The queued start, if any, finds them started and passes them by.
    for (auto& ref : *comps)
        if (Component* c = ref.Get(); c && c->_live && !c->_started && !c->_gone) {
            c->_started = true;
            Call(*c, &Component::Start, "Start");
        }
}

void Engine::RenewRefs(GameObject& root) {
    auto objects = _objectLists.Take();
    Subtree(root, *objects, false);
    for (GameObject* go : *objects) {
        for (auto& c : go->_components) {
            // A new life starts again: Start runs before its next Update, as
            // for a new component (a queued start would be lost with the old Refs).
            c->Renew();
            c->_startQueued = false;
            if (c.get() == go->_transform)
                continue;
            c->_started = false;
            if (c->_live) {
                c->_startQueued = true;
                _pendingStarts.emplace_back(c.get());
            }
        }
        go->Renew();
    }
}

void Engine::ComponentEnabledChanged(Component& c) {
    // Here the flag alone is enough: AwakeAndEnable reads it when the component's turn comes. So a
    // component disabled inside a batch, on an active object, still gets its Awake but no
    // OnEnable.
    if (!c._gameObject->ActiveInHierarchy() || c._awakeQueued || c._gone)
        return;
    Busy busy(*this);
    if (c._enabled)
        AwakeAndEnable(c);
    else
        Disable(c);
}

// --- destruction ---------------------------------------------------------------

void Engine::Destroy(Object* object) {
    // An object waiting to be recycled may still be destroyed instead.
    if (!object || (object->_destroying && !object->_recycling))
        return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not permitted. Destroy its object instead.");
        return;
    }
    object->_recycling = false;
    object->_destroying = true;
    _pendingDestroys.emplace_back(object);
}

// Also takes down an object already queued by Destroy. Its queue entry later finds an empty
// reference or one marked as gone, and nothing runs twice.
void Engine::DestroyImmediate(Object* object) {
    if (!object)
        return;
    Busy busy(*this);
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object); c && !dynamic_cast<Transform*>(c))
        DestroyComponentNow(*c);
}

void Engine::Recycle(GameObject& object, void (*park)(GameObject&)) {
    if (object._destroying || !park)
        return;
    // Out of the fight from now on, as after Destroy: liveness tests
    // (IsDestroying) read the same until the object leaves at the flush.
    object._destroying = object._recycling = true;
    _pendingRecycles.push_back({Ref<GameObject>(&object), park});
}

void Engine::FlushDestroys() {
    Busy busy(*this);
    // OnDestroy and parking may destroy or recycle more; run until nothing is left.
    while (!_pendingDestroys.empty() || !_pendingRecycles.empty()) {
        _recycleScratch.swap(_pendingRecycles); // both keep their capacity
        // Read first: parking an object renews the Refs of what lies below
        // it, which may be waiting here too (a fighter and the weapon it put
        // away). Nothing is freed while the flush runs.
        for (PendingRecycle& entry : _recycleScratch)
            entry.resolved = entry.object.Get();
        for (std::size_t i = 0; i < _recycleScratch.size(); ++i) {
            GameObject* go = _recycleScratch[i].resolved;
            // Destroyed since, or already parked by an earlier entry.
            if (!go || go->_dead || !go->_recycling)
                continue;
            go->_recycling = go->_destroying = false;
            go->SetActive(false);
            if (go->_dead || go->_tearingDown)
                continue; // its OnDisable destroyed it at once
            RenewRefs(*go);
            _recycleScratch[i].park(*go);
        }
        _recycleScratch.clear();
        auto pending = _destroyLists.Take();
        pending->swap(_pendingDestroys); // both keep their capacity
        for (auto& ref : *pending) {
            Object* o = ref.Get();
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

// Callers hold Busy: nothing destroyed is freed until they return.
void Engine::DestroyComponentNow(Component& c) {
    if (c._gone)
        return;
    // Set before the calls, so that an OnDisable or OnDestroy which destroys this component again
    // returns at the test above.
    c._gone = c._destroying = true;
    Disable(c);
    if (c._awoken)
        Call(c, &Component::OnDestroy, "OnDestroy");
    // Disable returns early for a component that is not live, so routines are stopped here
    // whatever its state.
    _routines.StopAll(&c);
    Unlist(c);
    auto& comps = c._gameObject->_components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) {
        // Moved aside instead of deleted, because one of the component's own methods may be on the
        // stack. Compact empties the graveyard.
        _graveyard.push_back(std::move(*it));
        comps.erase(it);
    }
    c.Retire();
}

void Engine::DestroyNow(GameObject& object) {
    if (object._dead || object._tearingDown)
        return;
    auto subtree = _objectLists.Take();
    std::vector<GameObject*>& objects = *subtree;
    Subtree(object, objects, false);
    // Marked before any call runs: a nested DestroyNow on one of these objects returns at once,
    // and ComponentAdded lets nothing added to them wake.
    for (GameObject* go : objects)
        go->_destroying = go->_tearingDown = true;
    // Disable what was live, then OnDestroy for what woke, then drop it all.
    // The calls may add, remove or destroy components: walk a copy, and skip
    // what a call has already destroyed (nothing is freed meanwhile).
    auto compsLease = _plainComponentLists.Take();
    std::vector<Component*>& comps = *compsLease;
    for (GameObject* go : objects)
        for (auto& c : go->_components)
            comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->_gone)
            Disable(*c);
    for (Component* c : comps)
        if (!c->_gone && c->_awoken && c != c->_gameObject->_transform) {
            c->_destroying = c->_gone = true;
            Call(*c, &Component::OnDestroy, "OnDestroy");
        }
    // Takes the root out of its parent's child list, as the parent lives on; the rest of the
    // subtree goes down with the root.
    object._transform->SetParent(nullptr, false);
    // Stopping routines destroys their locals, which may run game code too.
    comps.clear();
    // Gathered afresh, because the calls above may have added or removed components.
    for (GameObject* go : objects)
        for (auto& c : go->_components)
            comps.push_back(c.get());
    for (Component* c : comps) {
        c->_gone = c->_destroying = true;
        _routines.StopAll(c);
        Unlist(*c);
        c->Retire();
    }
    for (GameObject* go : objects) {
        // From here on ObjectCount and RootObjectsOf leave the object out, though its memory stays
        // until Compact.
        go->_dead = true;
        go->Retire();
    }
    _needsCompaction = true;
}

void Engine::Unlist(Component& c) {
    // The entry is nulled, not erased, so that a running EachStarted and the other stored indices
    // stay right. The comparison protects components that were never listed: a transform's index
    // is still 0, which may be another component's place.
    if (c._updateIndex < _components.size() && _components[c._updateIndex] == &c)
        _components[c._updateIndex] = nullptr;
    _needsCompaction = true;
}

void Engine::Compact() {
    if (!_needsCompaction)
        return;
    _needsCompaction = false;
    _graveyard.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]) {
            c->_updateIndex = kept;
            _components[kept] = c;
            _idleSteps[kept] = _idleSteps[i];
            ++kept;
        }
    _components.resize(kept);
    _idleSteps.resize(kept);
    // Delete dead objects; their Refs read as empty from here on.
    auto deadLease = _deadLists.Take();
    std::vector<std::unique_ptr<GameObject>>& dead = *deadLease;
    for (auto& o : _objects)
        if (o->_dead)
            dead.push_back(std::move(o));
    std::erase(_objects, nullptr);
    for (auto& o : dead) {
        o->_transform->_children.clear();
        o->_transform->_parent = nullptr;
    }
    dead.clear();
    if (_releaseHeap) {
        _releaseHeap = false;
        ReleaseFreeHeap();
    }
}

void Engine::ReleaseFreeHeap() {
    // The routines' frame pool keeps every frame a crowd's routines ever
    // used; they go back to the heap first, then the heap to the system.
    FramePool::ReleaseFree();
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // The allocator keeps freed pages for reuse; a scene's worth of freed
    // objects (a large army's) goes back to the system here instead.
    malloc_trim(0);
#endif
}

void Engine::KeepOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->GetTransform().Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects.");
        return;
    }
    // UnloadScene collects roots by their scene, so an object moved to the persistent scene is no
    // longer found under its old one.
    object->SetSceneRecursive(_persistent.get());
}

// --- scenes --------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s->_loaded)
            out.push_back(s.get());
    return out;
}

Scene* Engine::FindScene(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->_loaded && s->_name == name)
            return s.get();
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjectsOf(const Scene* scene) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_dead && o->_scene == scene && !o->_transform->Parent())
            out.push_back(o.get());
    return out;
}

void Engine::QueueSceneLoad(const std::string& name, LoadSceneMode mode,
                            std::shared_ptr<SceneLoadOperation> operation) {
    _pendingLoads.push_back({name, mode, std::move(operation)});
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == _persistent.get())
        return;
    Busy busy(*this);
    for (GameObject* root : RootObjectsOf(scene))
        DestroyNow(*root);
    scene->_loaded = false;
    _releaseHeap = true;
    std::erase_if(_scenes, [scene](auto& s) { return s.get() == scene; });
    if (_activeScene == scene)
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode, bool activate) {
    const SceneManager::Builder* builder = SceneManager::FindBuilder(name);
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    Busy busy(*this);
    FrameMarks::Loading();
    if (mode == LoadSceneMode::Single) {
        auto scenes = LoadedScenes();
        for (Scene* s : scenes)
            UnloadScene(s);
    }
    auto scene = std::make_unique<Scene>();
    scene->_name = name;
    scene->_handle = _nextSceneHandle++;
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    Scene* previousActive = _activeScene;
    _activeScene = raw; // objects the builder creates land in the new scene
    {
        CreationBatch batch;
        try {
            (*builder)(*raw);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + name + "' builder threw: " + e.what() +
                       "; the scene is left as far as it got");
        } catch (...) {
            Log::Error("Scene '" + name +
                       "' builder threw an unknown exception; the scene is left as far as it got");
        }
        // Deactivated before the batch ends, so no component of it wakes yet.
        if (!activate)
            for (GameObject* root : RootObjectsOf(raw))
                if (root->ActiveSelf()) {
                    raw->_held.push_back(root);
                    root->SetActive(false);
                }
    }
    raw->_loaded = true;
    if (mode == LoadSceneMode::Additive && previousActive)
        _activeScene = previousActive;
    if (mode == LoadSceneMode::Single)
        _clock.sinceLevelLoad = 0;
    if (!activate) {
        if (raw->_held.empty()) // nothing to hold back: it counts as activated
            ActivateScene(raw);
        return raw;
    }
    _sceneLoaded.Invoke(*raw, mode);
    return raw;
}

void Engine::ActivateScene(Scene* scene) {
    if (!scene || !scene->_loaded)
        return;
    // Copied as weak references, since waking one root may destroy another. Clearing the list
    // keeps a later call from activating the same roots again.
    std::vector<Ref<GameObject>> held(scene->_held.begin(), scene->_held.end());
    scene->_held.clear();
    SetActiveScene(scene);
    _clock.sinceLevelLoad = 0;
    // Every root is active before the first creation step runs, so each
    // step finds the whole scene, as when it was built.
    for (auto& root : held)
        if (GameObject* go = root.Get())
            go->_activeSelf = true;
    for (auto& root : held)
        if (GameObject* go = root.Get(); go && go->ActiveInHierarchy())
            Activate(*go);
    _sceneLoaded.Invoke(*scene, LoadSceneMode::Additive);
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene->_loaded)
        _activeScene = scene;
}

// --- facades -------------------------------------------------------------------

void Destroy(Object* object) {
    Engine::Current().Destroy(object);
}
void Destroy(const Ref<Object>& object) {
    // A reference whose object is gone yields null, which Engine::Destroy ignores.
    Engine::Current().Destroy(object.Get());
}
void DestroyImmediate(Object* object) {
    Engine::Current().DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().KeepOnLoad(object);
}

} // namespace engine
