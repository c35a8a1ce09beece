/*
 * Runs timed states read from records: each frame it advances the current state's clock, raises
 * the events passed, poses the keyed objects and then tries to leave the state. Loading rejects
 * keys out of order, which the playback scan relies on. _state points into the controller's
 * States, so it must not outlive a controller swap. Play, Enter and TryTransition raise _changes,
 * and code that calls out to behaviours or listeners compares it afterwards to learn whether a
 * callback moved the animator on.
 */
#include "engine/render/Animator.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TransformPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <> struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<std::string_view, AnimatedProperty> values[] = {
        {"LocalPosition", AnimatedProperty::LocalPosition},
        {"LocalScale", AnimatedProperty::LocalScale},
        {"LocalRotation", AnimatedProperty::LocalRotation},
        {"Color", AnimatedProperty::Color},
        {"Sprite", AnimatedProperty::Sprite}};
};

namespace {

// CurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

void ApplyTrack(Transform& root, const AnimationTrack& track, float time) {
    const auto& keys = track.Keys;
    if (keys.empty())
        return;
    Transform* target = FindByPath(root, track.Path);
    if (!target)
        return;
    // a and b are the keys around time, t the blend between them.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].Time <= time)
        ++i;
    const auto& a = keys[i];
    // Past the last key b is a itself, so span is 0 and its value holds; before the first key the
    // clamp holds the first value. With keys at 0, 0.5 and 1 and time 0.75, a is the key at 0.5
    // and t is 0.25 / 0.5 = 0.5.
    const auto& b = keys[std::min(i + 1, keys.size() - 1)];
    float span = b.Time - a.Time;
    float t = span > 0 ? std::clamp((time - a.Time) / span, 0.0f, 1.0f) : 0.0f;
    switch (track.Property) {
    case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(Vector3::LerpUnclamped(a.Value, b.Value, t));
        break;
    case AnimatedProperty::LocalScale:
        target->SetLocalScale(Vector3::LerpUnclamped(a.Value, b.Value, t));
        break;
    case AnimatedProperty::LocalRotation:
        // Plain numbers are blended with no wrap at 360: halfway from 350 to 10 is 180, not 0.
        target->SetLocalRotation(a.Value.x + (b.Value.x - a.Value.x) * t);
        break;
    case AnimatedProperty::Color:
        if (auto* r = target->GetGameObject().GetComponent<Renderable>())
            r->SetColor(Color::LerpUnclamped(a.Color, b.Color, t));
        break;
    case AnimatedProperty::Sprite:
        if (auto* r = target->GetGameObject().GetComponent<SpriteRenderer>())
            if (!r->Sprite() || r->Sprite()->Name() != a.Sprite)
                r->SetSprite(a.Sprite);
        break;
    }
}

} // namespace

// --- records -----------------------------------------------------------------------

void AnimationTrack::Key::Read(RecordReader& r) {
    Time = r.Required<float>("Time");
    if (r.Has("Value") && r.Field("Value").Json().is_number())
        Value = {r.Required<float>("Value"), 0, 0};
    else
        Value = r.Optional("Value", Vector3{});
    Color = r.Optional("Color", engine::Color::White());
    Sprite = r.Optional<SpriteName>("Sprite", {}).value;
}

void AnimationTrack::Read(RecordReader& r) {
    Path = r.Optional("Path", "");
    Property = r.Required<AnimatedProperty>("Property");
    Keys = r.Array<Key>("Keys");
    // Equal times pass, which gives a jump: ApplyTrack's scan stops at the later of the two keys.
    for (std::size_t i = 1; i < Keys.size(); ++i)
        if (Keys[i].Time < Keys[i - 1].Time)
            r.FailAt("Keys", "key times must not decrease");
}

void AnimationEvent::Read(RecordReader& r) {
    Time = r.Required<float>("Time");
    Name = r.Required<std::string>("Name");
}

void AnimatorTransition::Read(RecordReader& r) {
    To = r.Required<std::string>("To");
    Trigger = r.Optional("Trigger", "");
    HasExitTime = r.Optional("HasExitTime", Trigger.empty());
    ExitTime = r.Optional("ExitTime", 1.0f);
}

void AnimatorState::Read(RecordReader& r) {
    Name = r.Required<std::string>("Name");
    Duration = r.Optional("Duration", 1.0f);
    Loop = r.Optional("Loop", false);
    Speed = r.Optional("Speed", 1.0f);
    Tracks = r.Optional("Tracks", std::vector<AnimationTrack>{});
    Events = r.Optional("Events", std::vector<AnimationEvent>{});
    Transitions = r.Optional("Transitions", std::vector<AnimatorTransition>{});
    if (Duration < 0)
        r.FailAt("Duration", "must not be negative");
}

const AnimatorState* AnimatorController::Find(const std::string& name) const {
    for (const auto& s : States)
        if (s.Name == name)
            return &s;
    return nullptr;
}

void AnimatorController::Read(RecordReader& r) {
    States = r.Array<AnimatorState>("States");
    AnyStateTransitions = r.Optional("AnyStateTransitions", std::vector<AnimatorTransition>{});
    DefaultState = r.Optional("DefaultState", "");
    // Runs once all states are read, so a transition may name a state listed after its own.
    auto check = [&](const std::vector<AnimatorTransition>& list, const std::string& where) {
        for (const auto& t : list)
            if (!Find(t.To))
                r.FailAt(where, "transition to unknown state \"" + t.To + "\"");
    };
    for (const auto& s : States)
        check(s.Transitions, "States");
    check(AnyStateTransitions, "AnyStateTransitions");
    if (!DefaultState.empty() && !Find(DefaultState))
        r.FailAt("DefaultState", "unknown state \"" + DefaultState + "\"");
}

// --- the animator --------------------------------------------------------------------

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // The old state lived in the controller just replaced, so the pointer must go even when the
    // animator is inactive; OnEnable then starts the new one.
    _state = nullptr;
    if (IsActiveAndEnabled())
        Restart();
}

void Animator::OnEnable() {
    Restart();
}

void Animator::OnDisable() {
    _state = nullptr;
    _triggers.clear();
}

void Animator::Restart() {
    _state = nullptr;
    _triggers.clear();
    if (!_controller || _controller->States.empty())
        return;
    const AnimatorState* first = _controller->DefaultState.empty()
                                     ? &_controller->States.front()
                                     : _controller->Find(_controller->DefaultState);
    if (first)
        Enter(*first, 0);
}

const std::string& Animator::CurrentState() const {
    return _state ? _state->Name : kNoState;
}

float Animator::NormalizedTime() const {
    if (!_state)
        return 0;
    // A state of no length counts as finished at once, so the default exit time of 1 is met
    // without dividing by zero.
    return _state->Duration > 0 ? _time / _state->Duration : 1;
}

void Animator::Play(const std::string& name, float normalizedTime) {
    const AnimatorState* target = _controller ? _controller->Find(name) : nullptr;
    if (!target) {
        Log::Warning("Animator state '" + name + "' could not be found.");
        return;
    }
    // Raised before Exit so that a Play made by an exit callback shows as a further change; the
    // newer one wins and this one stops.
    unsigned change = ++_changes;
    Exit();
    if (change != _changes || !IsActiveAndEnabled())
        return;
    Enter(*target, normalizedTime * target->Duration);
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name))
        _triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(_triggers, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::Exit() {
    if (!_state)
        return;
    std::string name = _state->Name; // the callbacks may change the state
    // Cleared before the callbacks, so a Play from inside one finds no state to leave and the exit
    // calls are not made twice.
    _state = nullptr;
    // Indexed because a callback may add behaviours and move the vector's storage; n keeps those
    // new ones out of this round.
    for (std::size_t i = 0, n = _behaviours.size(); i < n && i < _behaviours.size(); ++i)
        if (_behaviours[i].first == name)
            _behaviours[i].second->OnStateExit(*this, name);
    OnStateExit.Invoke(name);
}

void Animator::Enter(const AnimatorState& state, float time) {
    unsigned change = ++_changes;
    _state = &state;
    _time = time;
    const std::string& name = state.Name;
    for (std::size_t i = 0, n = _behaviours.size(); i < n && i < _behaviours.size(); ++i)
        if (_behaviours[i].first == name) {
            _behaviours[i].second->OnStateEnter(*this, name);
            if (change != _changes)
                return;
        }
    OnStateEnter.Invoke(name);
    // Disabling clears _state without touching _changes, hence both tests.
    if (change == _changes && _state)
        Apply(_time);
}

void Animator::Update() {
    if (!_state)
        return;
    float from = _time;
    _time += Time::DeltaTime() * _speed * _state->Speed;
    unsigned change = _changes;
    RaiseEvents(from, _time);
    if (change != _changes || !_state)
        return;
    Apply(_time);
    if (!TryTransition(_state->Transitions) && _state)
        TryTransition(_controller->AnyStateTransitions);
}

bool Animator::TryTransition(const std::vector<AnimatorTransition>& transitions) {
    for (const auto& t : transitions) {
        if (!t.Trigger.empty() && !IsTriggerSet(t.Trigger))
            continue;
        // Without a trigger the exit time applies whatever HasExitTime says; otherwise the
        // transition would fire at once.
        bool exitTime = t.HasExitTime || t.Trigger.empty();
        if (exitTime && NormalizedTime() < t.ExitTime)
            continue;
        const AnimatorState* target = _controller->Find(t.To);
        if (!target)
            continue;
        // Used up only when the transition is taken, and before Exit, so an exit callback can set
        // the same trigger again for the next state.
        if (!t.Trigger.empty())
            ResetTrigger(t.Trigger);
        // Worked out while _state is still set, as Exit clears it. With Duration 2, ExitTime 0.5
        // and _time 1.1, the next state starts at 1.1 - 1 = 0.1.
        float carry = exitTime ? _time - t.ExitTime * _state->Duration : 0;
        unsigned change = ++_changes;
        Exit();
        if (change == _changes && IsActiveAndEnabled())
            Enter(*target, std::max(carry, 0.0f));
        return true;
    }
    return false;
}

void Animator::RaiseEvents(float from, float to) {
    const AnimatorState& s = *_state;
    if (s.Events.empty() || to <= from)
        return;
    unsigned change = _changes;
    // A looping state raises its events again in every loop passed.
    bool loops = s.Loop && s.Duration > 0;
    // Starts at the loop that holds from. With Duration 1, from 0.9 and to 1.2, an event at 0.1
    // falls outside in cycle 0 and is raised at 1.1 in cycle 1.
    float first = loops ? std::floor(from / s.Duration) * s.Duration : 0;
    for (float cycle = first; cycle < to; cycle += s.Duration) {
        for (const auto& e : s.Events) {
            float at = cycle + e.Time;
            // The start counts and the end does not, so an event exactly on the end is left to the
            // next Update and not raised by both.
            if (at >= from && at < to) {
                OnAnimationEvent.Invoke(e.Name);
                if (change != _changes || !_state)
                    return; // a listener moved the animator on
            }
        }
        if (!loops)
            break;
    }
}

void Animator::Apply(float time) {
    const AnimatorState& s = *_state;
    if (s.Tracks.empty())
        return;
    float local = time;
    // Looping time wraps, 2.5 in a state of 1 second giving 0.5; otherwise the pose at Duration
    // holds.
    if (s.Loop && s.Duration > 0)
        local = std::fmod(time, s.Duration);
    else
        local = std::min(time, s.Duration);
    for (const auto& track : s.Tracks)
        ApplyTrack(GetTransform(), track, local);
}

} // namespace engine
