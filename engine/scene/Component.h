#pragma once
// Script components: behaviour attached to a GameObject, with the lifecycle
// the game relies on. Awake (the creation step) runs once, when the object is
// first active; OnEnable / OnDisable around every activation; Start once,
// before the first Update; Update and LateUpdate every frame while active and
// enabled; OnDestroy once, when the deferred destroy happens (only if Awake ran).
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    // Inline and held here: asked for on every per-fighter path, it is one
    // read from the component instead of two.
    Transform& GetTransform() const { return *_transform; }

    // Transforms are always enabled.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // "<Type> on '<object name>'", for error lines.
    std::string Describe() const;

    // Starts a frame routine owned by this component. Logs a warning and
    // returns an empty handle when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() : Object("") {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These three note that they do nothing, so that the frame loop passes
    // the component by from then on (most components have no per-frame step).
    // An override must not call them: its component would be passed by too.
    virtual void FixedUpdate() { _idleSteps |= kIdleFixedUpdate; }
    virtual void Update() { _idleSteps |= kIdleUpdate; }
    virtual void LateUpdate() { _idleSteps |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineRunner;

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr; // its object's, which it keeps for life
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false; // OnEnable ran and OnDisable has not
    bool _awakeQueued = false;
    bool _gone = false; // its destroy has begun: no lifecycle call reaches it again
    int _firstRoutine = -1;
    std::size_t _updateIndex = 0; // place in the engine's component list
    static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t _idleSteps = 0; // the per-frame steps it left to the defaults above
};

} // namespace engine

// Component::GetComponent is defined in GameObject.h.
