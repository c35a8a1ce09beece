/*
 * Moves and scales the scene's hand through static calls that look it up with Instance() and leave
 * things alone when there is none. The three taps share Press, which turns elapsed time into a
 * point on the curve and the curve's value into a scale, while Move steps the position towards a
 * target. Both routines give up control once a frame and test their end conditions before they
 * change the hand.
 */
#include "game/ui/TutorialHand.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brindlecap::BCEffects {

namespace {
// Half a sine wave: 0 at t = 0, 1 at 0.5 and 0 again at 1. The clamp keeps t beyond that range
// from giving negative values.
float Bump(float t) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f));
}
} // namespace

void TutorialHand::Awake() {
    Singleton<TutorialHand>::Awake();
    // The calls below act on Instance(), so a duplicate that went on would hide and reset the real
    // hand.
    if (Instance() != this)
        return; // a duplicate on its way out
    if (!tapCurve)
        tapCurve = Bump;
    Hide();
    SetRotation(0);
    SetScale(1);
}

void TutorialHand::Show() {
    if (TutorialHand* hand = Instance())
        hand->GetGameObject().SetActive(true);
}

void TutorialHand::Hide() {
    if (TutorialHand* hand = Instance())
        hand->GetGameObject().SetActive(false);
}

void TutorialHand::SetPosition(engine::Vector3 position) {
    if (TutorialHand* hand = Instance())
        hand->GetTransform().SetPosition(position);
}

void TutorialHand::SetRotation(float angle) {
    if (TutorialHand* hand = Instance())
        hand->GetTransform().SetRotation(angle);
}

void TutorialHand::SetScale(float scale) {
    if (TutorialHand* hand = Instance()) {
        hand->GetTransform().SetLocalScale({scale, scale, scale});
        hand->_scale = scale;
    }
}

void TutorialHand::Reset() {
    if (TutorialHand* hand = Instance()) {
        hand->GetTransform().SetLocalPosition({0, 0, 0});
        hand->GetTransform().SetLocalRotation(0);
    }
}

engine::Routine TutorialHand::Tap(float duration) {
    return Press(duration, duration, 0, {});
}

engine::Routine TutorialHand::TapHold(float duration, Condition condition) {
    return Press(duration, 2 * duration, 0, std::move(condition));
}

engine::Routine TutorialHand::TapRelease(float duration, Condition condition) {
    return Press(duration, 2 * duration, 0.5f, std::move(condition));
}

// TapHold with a duration of 0.4 has span 0.8 and from 0, so p climbs from 0 towards 0.5; with the
// default curve and tapScale 0.9 the scale falls from 1 towards 0.9. TapRelease adds 0.5 to p and
// so runs the way back.
engine::Routine TutorialHand::Press(float duration, float span, float from, Condition condition) {
    // The hand may go with its scene while the routine waits: it is asked for every frame.
    float t = 0;
    for (;;) {
        // 1.
        if (t >= duration)
            co_return;
        // 2.
        if (condition && !condition())
            co_return;
        // 3.
        TutorialHand* hand = Instance();
        if (!hand)
            co_return;
        // span is not 0 here: a duration of 0 or less has already ended the routine.
        const float p = t / span + from;
        // A custom curve may leave the range 0 to 1; the clamp keeps the scale between 1 and
        // tapScale.
        const float c = std::clamp(hand->tapCurve ? hand->tapCurve(p) : Bump(p), 0.0f, 1.0f);
        SetScale(1 + (hand->tapScale - 1) * c);
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
    }
}

engine::Routine TutorialHand::Move(engine::Vector3 target, float speed, Condition condition) {
    for (;;) {
        TutorialHand* hand = Instance();
        if (!hand)
            co_return;
        const engine::Vector3 at = hand->GetTransform().Position();
        const engine::Vector3 to = target - at;
        // 1.
        const float squared = to.x * to.x + to.y * to.y + to.z * to.z;
        // The limit is for the squared distance, so the hand has arrived within 0.00001 units. It
        // also keeps the division by distance below away from 0.
        if (squared < 1e-10f)
            co_return;
        // 2.
        if (condition && !condition())
            co_return;
        // 3.
        const float step = engine::Time::DeltaTime() * speed * 10;
        const float distance = std::sqrt(squared);
        // Landing on the target when it is within one step prevents overshoot: speed 0.5 and a
        // 0.02 s frame give a step of 0.1, so a hand 0.08 away goes straight there.
        hand->GetTransform().SetPosition(distance <= step ? target : at + to * (step / distance));
        co_await engine::NextFrame{};
    }
}

} // namespace Brindlecap::BCEffects
