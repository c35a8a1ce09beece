/*
 * Moves the object by interpolating between two stored points: Setup resets the clock and stores
 * them, and after Move each late step turns the time flown into a position until ReachedTarget
 * ends the flight.
 */
#include "core/ToTarget.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Brindlecap::BCObjectPooler {

void ToTarget::SetAnimationCurve(engine::Ease ease) {
    animationCurve = [ease](float t) { return engine::Evaluate(ease, t); };
}

void ToTarget::Setup(engine::Vector3 position, engine::Vector3 target, std::function<void()> onTarget) {
    _passedTime = 0;
    GetTransform().SetPosition(position);
    _onTarget = std::move(onTarget);
    _initPos = position;
    // A flight never changes depth.
    _target = {target.x, target.y, position.z};
}

void ToTarget::LateUpdate() {
    // 1.
    if (!_move)
        return;
    // 2.
    _passedTime += engine::Time::DeltaTime();
    // 3.
    float t = _passedTime / _timeToTarget;
    // t passes 1 on the last frame (0.50 / 0.45 is about 1.11), so a custom curve must accept such
    // input.
    float c = animationCurve ? animationCurve(t) : std::clamp(t, 0.0f, 1.0f);
    // 4.
    float placed = std::clamp(c, 0.0f, 1.0f);
    GetTransform().SetPosition(_initPos + (_target - _initPos) * placed);
    // 5.
    _onProgressToTarget.Invoke(t);
    _onCurvedProgressToTarget.Invoke(c);
    // 6.
    if (_passedTime > _timeToTarget) {
        // The test is strict: at exactly 0.45 of 0.45 seconds the flight goes on for one more
        // frame.
        _passedTime = _timeToTarget;
        ReachedTarget();
    }
}

void ToTarget::ReachedTarget() {
    // Listeners last for one flight.
    _onProgressToTarget.Clear();
    _onCurvedProgressToTarget.Clear();
    if (_onTarget)
        _onTarget();
    AddToPool();
    _move = false;
}

} // namespace Brindlecap::BCObjectPooler
