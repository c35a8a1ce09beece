#pragma once
// Tweens: animate a value from its current value to an end value over a
// duration with an ease. Tweens belong to the engine's tween manager, not to
// the routine or component that started them: stopping a routine, disabling
// or destroying its component leaves its tweens running.
//
// Frame semantics (pinned by tests):
// - Tweens advance once per frame in the engine's Tweens phase (after the
//   routines, before LateUpdate), in the order they were created. A tween
//   created before that phase in frame F (input, Start, Update, routines)
//   first advances in F; one created later (LateUpdate, destroys, drawing, or
//   a tween's own callback) first advances in F + 1.
// - Each advance adds the frame's delta (game time; unscaled time after
//   SetUpdate(true)) to the tween's 32-bit float clock p. While p < delay
//   nothing happens. The first advance with p >= delay reads the start value
//   from the target, then applies the value at p - delay.
// - The tween completes on the first advance with p >= delay + loops x
//   duration: it applies its final value, then OnComplete and OnKill run, and
//   it reads inactive from then on. A zero duration completes on the first
//   advance. So a 0.3 s tween started by a routine in frame F at 1/60 s frames
//   applies its end value in F + 17 (its 18th advance), and a routine awaiting
//   it resumes in F + 18, the frame in which a TimedWait of 0.3 s started in F
//   would resume: waiting for a tween takes as long as waiting its length.
// - Loops: one loop is one leg of the duration. Restart plays every leg from
//   the start value to the end value; Yoyo plays even legs forward and odd legs
//   back (the eased motion mirrored in time). -1 loops forever, 0 plays
//   once. The final value is the end of the last leg: the start value after
//   an even count of Yoyo legs (and, for the Flash eases, after an even swing
//   count). An endless tween completed by hand ends at the end of its leg.
// - A time scale of 0 halts game-time tweens; unscaled ones keep going.
// - A tween bound to a target (the transform, for the transform shortcuts;
//   SetTarget for the generic forms) reads inactive once the target is
//   destroyed (at the end of the frame of the destroy call) and ends
//   silently, without callbacks; a routine awaiting it resumes.
// - Kill() stops the tween where it is and runs OnKill; Kill(true) and
//   Complete() jump to the final value and run OnComplete, then OnKill. A
//   tween that ends frees its slot: its handle reads inactive and every call
//   on it does nothing (handles are slot and generation values, cheap to copy
//   and safe to keep).
// - Callbacks are game code: one may replace or clear itself (OnUpdate from
//   inside OnUpdate), kill its tween or start others; one that throws is
//   logged and skipped, and a tween whose getter or setter throws ends.
// - The default ease is OutQuad; Back eases overshoot by 1.70158.
// - Rotations interpolate the angle in degrees as a number (no shortest path).
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Object;
class Sequence;
class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// The condition of Tween::WaitForCompletion: a plain value, safe to await in place.
struct TweenActive {
    uint32_t slot = 0;
    uint32_t id = 0;
    bool operator()() const;
};

// A handle to a tween (or a sequence). An empty handle reads inactive.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Active and not paused (a nested tween plays while its sequence plays).
    bool IsPlaying() const;
    // Length of one loop, without the delay; 0 when inactive.
    float Duration() const;

    // The setters act on an active tween; set timing before adding a tween to
    // a sequence. They return this handle for chaining.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaled);
    // Binds the tween to an object: it ends silently when the object is destroyed.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every advance that applied a value.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs when the tween ends by completion or by Kill (not when its target dies).
    Tween& OnKill(std::function<void()> callback);

    // Nested tweens are controlled through their sequence: these do nothing on them.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    // co_await in a frame routine: resumes once the tween is no longer active
    // (completed, killed, or its target destroyed).
    WaitWhile<TweenActive> WaitForCompletion() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend struct TweenActive;
    Tween(uint32_t slot, uint32_t id) : _slot(slot), _id(id) {}

    uint32_t _slot = 0;
    uint32_t _id = 0; // unique in the process; 0 for an empty handle
};

// Creating tweens on the current engine.
class Tweens {
public:
    // World position, local position, world and local rotation (degrees about z)
    // and local scale of a transform; bound to the transform.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween Rotate(Transform& transform, float degrees, float duration);
    static Tween LocalRotate(Transform& transform, float degrees, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);

    // Generic forms, for the shortcuts of other layers (anchored position,
    // alpha, colour, ...). Unbound, they outlive any scene object: a shortcut
    // whose setter touches an object binds the tween to it with SetTarget.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);

    // Reveals end over the current text, left to right, character (code point)
    // by character: with eased progress e and L characters in end, the text
    // shows the first floor(e L) characters of end followed by what is left of
    // the start text beyond as many characters. The setter runs only when the
    // shown text changes. No markup is interpreted.
    static Tween Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                      std::string end, float duration);

    // An empty sequence (engine/TweenSequence.h).
    static Sequence NewSequence();

    // Ends every top-level tween and sequence bound to target; returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    // Top-level tweens and sequences alive on the current engine.
    static int ActiveCount();
};

} // namespace engine
