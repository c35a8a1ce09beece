#pragma once
// A sequence: tweens, intervals and callbacks placed on one timeline, played
// as one tween (its own delay, loops, time mode, callbacks, kill, complete and
// waiting). Build it in the frame it is created, before its first advance.
//
// - Append puts a tween at the end of the timeline (after everything added so
//   far, intervals included); Join puts it at the start of the element added
//   last; Insert(time) at an absolute time. AppendInterval lengthens the
//   timeline; AppendCallback / InsertCallback run a function when the
//   timeline passes their time. A tween's length on the timeline is its delay
//   plus loops x duration, fixed when it is added (infinite loops play once).
// - A nested tween reads its start value when the timeline reaches it (after
//   its delay), as a tween of its own would at its start. Its OnComplete runs
//   when the timeline passes its end; only the sequence's OnKill runs at the end.
// - Restart loops rewind the nested tweens to their start values between legs
//   and play them again (their start values are not read again); a Yoyo leg
//   plays the timeline backwards. Callbacks run on forward passes only.
// - A nested tween whose target was destroyed is skipped silently; the
//   sequence goes on. Killing the sequence kills its tweens without callbacks.
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(Tween tween) : Tween(tween) {}
};

} // namespace engine
