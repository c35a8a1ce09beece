#pragma once
// The pointing hand of the first-play lesson: shown over the board, it
// glides between points and shrinks as if it pressed, dragged and let go.
// Every operation is static and acts on the scene's one hand. The press
// routines sample tapCurve (0 not pressed, 1 fully pressed): Tap the whole
// curve, TapHold its first half, TapRelease its second half. The routines
// run on game time and on whichever component starts them, so hiding the
// hand does not stop them; without a hand they end at once.
//     co_await TutorialHand::Move(tile, 0.5f, [&] { return !grabbed; });
#include "core/Singleton.h"
#include "engine/base/Vector.h"
#include "engine/routine/AwaitSafe.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace Brindlecap::BCEffects {

class TutorialHand : public BCHelpers::Base::Singleton<TutorialHand> {
public:
    using Curve = std::function<float(float)>;
    // Written in place in a co_await, so its captures must be trivially
    // destructible (engine/routine/AwaitSafe.h).
    using Condition = engine::AwaitSafeFunction<bool()>;

    float TapScale() const { return tapScale; }
    void SetTapScale(float scale) { tapScale = scale; }
    // Rises from 0 at the start to 1 at the middle and back to 0 by default.
    void SetTapCurve(Curve curve) { tapCurve = std::move(curve); }
    // The scale last set through SetScale.
    float Scale() const { return _scale; }

    static void Show();
    static void Hide();
    static void SetPosition(engine::Vector3 position);
    static void SetRotation(float angle);
    static void SetScale(float scale);
    // Local position zero and no local rotation; the scale stays.
    static void Reset();

    static engine::Routine Tap(float duration);
    static engine::Routine TapHold(float duration, Condition condition = {});
    static engine::Routine TapRelease(float duration, Condition condition = {});
    // Glides at speed x 10 units per second of game time.
    static engine::Routine Move(engine::Vector3 target, float speed, Condition condition = {});

protected:
    // After the singleton's own step: hidden, upright, at full size.
    void Awake() override;

private:
    // One press scheme: p = t / span + from over t in [0, duration).
    static engine::Routine Press(float duration, float span, float from, Condition condition);

    float tapScale = 0.9f;
    Curve tapCurve;
    float _scale = 1;
};

} // namespace Brindlecap::BCEffects
