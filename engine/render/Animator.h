#pragma once
// A small state machine of timed animation states. Each state has a
// duration, may loop, may key properties of its object or children (local
// position, scale, rotation, renderer colour, sprite) and may raise named
// animation events at set times. Transitions leave a state when a named
// trigger is set, when its exit time is reached, or both.
//
// Timing (game time, times the animator's and the state's speed):
// - The animator advances in its Update: time moves, the events in the
//   stretch just passed are raised, the keyed properties are applied, then
//   the first transition whose conditions hold is taken (one per frame). A
//   trigger set before the animator's Update in a frame moves it in that
//   frame; a trigger no transition takes stays set until ResetTrigger.
// - Taking a transition: the old state's behaviours get OnStateExit, then
//   OnStateExit is raised with its name; then the new state is entered
//   (behaviours' OnStateEnter, then OnStateEnter) and its first pose is
//   applied. An exit-time transition carries the overshoot into the new
//   state, so a chain of states keeps time.
// - Each time the animator is enabled it starts over in the default state
//   (entering it) with no trigger set; disabling it leaves its state without
//   exit calls. If an exit call disables the animator or plays another
//   state, the interrupted transition is dropped.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Animator;
class RecordReader;

// A script attached to a state of one animator.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotation, Color, Sprite };

// One keyed property of one object: Path names a child of the animator's
// object ("Hand/Shadow"; empty for the object itself). Keys are at
// increasing times in seconds; values between keys are blended linearly
// (sprites switch at their key). Rotation is Value.x in degrees.
struct AnimationTrack {
    struct Key {
        float Time = 0;
        Vector3 Value;
        engine::Color Color;
        std::string Sprite;
        void Read(RecordReader& r);
    };
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalPosition;
    std::vector<Key> Keys;
    void Read(RecordReader& r);
};

struct AnimationEvent {
    float Time = 0; // seconds into the state
    std::string Name;
    void Read(RecordReader& r);
};

struct AnimatorTransition {
    std::string To;
    std::string Trigger;      // empty: no trigger needed
    bool HasExitTime = false; // leave only once NormalizedTime >= ExitTime
    float ExitTime = 1;
    void Read(RecordReader& r);
};

struct AnimatorState {
    std::string Name;
    float Duration = 1;
    bool Loop = false;
    float Speed = 1;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;
    std::vector<AnimatorTransition> Transitions;
    void Read(RecordReader& r);
};

// The authored machine; one controller may serve many animators.
struct AnimatorController {
    std::vector<AnimatorState> States;
    // Tried after the current state's own transitions, from whatever state.
    std::vector<AnimatorTransition> AnyStateTransitions;
    std::string DefaultState; // the first state when empty

    const AnimatorState* Find(const std::string& name) const;
    void Read(RecordReader& r);
};

class Animator : public Component {
public:
    ~Animator() override;

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Starts over in the controller's default state when active.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Attaches a behaviour to the named state of this animator.
    template <typename T, typename... Args> T* AddBehaviour(const std::string& state, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        _behaviours.push_back({state, std::move(owned)});
        return raw;
    }

    // Moves to the state now (exit and enter calls as for a transition, even
    // from a state to itself). An unknown name logs a warning.
    void Play(const std::string& state, float normalizedTime = 0);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Playback speed of the whole animator (1 = as authored).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Empty while the animator is not running a state.
    const std::string& CurrentState() const;
    bool IsInState(const std::string& name) const { return _state && CurrentState() == name; }
    // Seconds in the state / its duration; counts on past 1 (and through loops).
    float NormalizedTime() const;

    Event<const std::string&> OnStateEnter;
    Event<const std::string&> OnStateExit;
    Event<const std::string&> OnAnimationEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restart();
    void Enter(const AnimatorState& state, float time);
    void Exit();
    bool TryTransition(const std::vector<AnimatorTransition>& transitions);
    void RaiseEvents(float from, float to);
    void Apply(float time);

    std::shared_ptr<const AnimatorController> _controller;
    const AnimatorState* _state = nullptr;
    float _time = 0;
    float _speed = 1;
    std::vector<std::string> _triggers;
    std::vector<std::pair<std::string, std::unique_ptr<StateMachineBehaviour>>> _behaviours;
    unsigned _changes = 0; // counts state changes, to spot one made from a callback
};

} // namespace engine
