#pragma once
// A pooled object that flies from a start point to a target along a curve in
// its late step, then returns to its pool. A derived class gives the flight
// its start, target and arrival callback with Setup, then calls Move.
//
// Each frame of a flight: t = time flown / TimeToTarget, c = curve(t); the
// object stands at start + (target - start) * c (c held to 0..1); the
// progress listeners hear t and c unclamped (t passes 1 on the last frame).
// Once the time is up: both listener lists are emptied, the arrival callback
// runs, the object goes back to its pool, and the flight stops. The object is
// not snapped onto the target; it stays where the curve's last value put it.
#include "core/PooledObject.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/tween/Easing.h"

#include <functional>

namespace Brindlecap::BCObjectPooler {

class ToTarget : public PooledObject {
public:
    using Curve = std::function<float(float)>;

    float TimeToTarget() const { return _timeToTarget; }
    void SetTimeToTarget(float seconds) { _timeToTarget = seconds; }
    // Maps the normalised flight time to progress: 0 the start, 1 the target.
    void SetAnimationCurve(Curve curve) { animationCurve = std::move(curve); }
    void SetAnimationCurve(engine::Ease ease);
    engine::Vector3 Target() const { return _target; }

    engine::Event<float>& OnProgressToTarget() { return _onProgressToTarget; }
    engine::Event<float>& OnCurvedProgressToTarget() { return _onCurvedProgressToTarget; }

    // Starts the flight; it first advances in this frame's late step.
    void Move() { _move = true; }

protected:
    // Places the object at position and aims at target at the start's depth;
    // does not start the flight.
    void Setup(engine::Vector3 position, engine::Vector3 target, std::function<void()> onTarget);
    // Follow a moving start or end while flying (every axis).
    void SetInitPos(engine::Vector3 initPos) { _initPos = initPos; }
    void SetTarget(engine::Vector3 target) { _target = target; }

    void LateUpdate() override;
    virtual void ReachedTarget();

    // Linear by default, held to 0..1.
    Curve animationCurve;

private:
    float _timeToTarget = 0.45f;
    engine::Vector3 _target;
    std::function<void()> _onTarget;
    engine::Event<float> _onProgressToTarget;
    engine::Event<float> _onCurvedProgressToTarget;
    engine::Vector3 _initPos;
    float _passedTime = 0;
    bool _move = false;
};

} // namespace Brindlecap::BCObjectPooler
