#pragma once
// Ready-made frame routines for waiting across frames, and the shared timed
// waits that frequent fixed pauses reuse (awaiting one allocates nothing):
//     co_await FrameRoutineHelper::WaitFor50MilliSeconds;
//     co_await FrameRoutineHelper::WaitForSeconds(0.3f, [this] { return _busy; });
// Every call returns a new routine; start it on a component or await it from
// another routine. Times are game time (scaled), summed in 32-bit floats.
// Empty callbacks are skipped; an empty condition counts as true where a
// WaitForSeconds form takes one. WaitUntil / WaitWhile need a condition: an
// empty one ends the routine with a logged error. Callables written in place
// inside a co_await may capture only trivially destructible values
// (engine/routine/AwaitSafe.h); the build refuses others.
#include "engine/routine/Routine.h"

#include <functional>

namespace Brindlecap::BCHelpers::Methods {

class FrameRoutineHelper {
public:
    using Action = engine::AwaitSafeFunction<void()>;
    using Report = engine::AwaitSafeFunction<void(float)>;
    using Condition = engine::AwaitSafeFunction<bool()>;

    static inline const engine::TimedWait WaitFor50MilliSeconds{0.05f};
    static inline const engine::TimedWait WaitFor100MilliSeconds{0.1f};
    static inline const engine::TimedWait WaitFor200MilliSeconds{0.2f};
    static inline const engine::TimedWait WaitFor300MilliSeconds{0.3f};
    static inline const engine::TimedWait WaitFor400MilliSeconds{0.4f};
    static inline const engine::TimedWait WaitFor500MilliSeconds{0.5f};
    static inline const engine::TimedWait WaitFor600MilliSeconds{0.6f};
    static inline const engine::TimedWait WaitFor700MilliSeconds{0.7f};
    static inline const engine::TimedWait WaitFor800MilliSeconds{0.8f};
    static inline const engine::TimedWait WaitFor900MilliSeconds{0.9f};
    static inline const engine::TimedWait WaitFor1Second{1.0f};

    // Waits frames frames (none if frames <= 0), then calls action.
    static engine::Routine DoAfterFrames(int frames, Action action);
    static engine::Routine DoAfterSeconds(float seconds, Action action);
    // Calls function(elapsed) every frame from 0, then function(seconds) once
    // the time is up. Suspends at least one frame, even for seconds <= 0.
    static engine::Routine DoForSeconds(float seconds, Report function);

    // Ends without suspending when seconds <= 0 or the condition is false at once.
    static engine::Routine WaitForSeconds(float seconds);
    static engine::Routine WaitForSeconds(float seconds, Condition condition);
    static engine::Routine WaitForSeconds(float seconds, Report elapsedTime);
    // Reports elapsed every frame from 0; the last report is seconds, whichever
    // test ended the wait.
    static engine::Routine WaitForSeconds(float seconds, Report elapsedTime, Condition condition);

    static engine::Routine WaitUntil(Condition condition);
    // Reports the game time waited once, at the end (0 if no frame passed).
    static engine::Routine WaitUntil(Condition condition, Report elapsedTime);
    static engine::Routine WaitWhile(Condition condition);
    static engine::Routine WaitWhile(Condition condition, Report elapsedTime);

    // Run routine to its end first (an empty one counts as one frame).
    static engine::Routine After(engine::Routine routine, Action action);
    static engine::Routine WaitForSeconds(engine::Routine routine, float seconds);
    static engine::Routine WaitUntil(engine::Routine routine, Condition condition);
    static engine::Routine WaitWhile(engine::Routine routine, Condition condition);
};

} // namespace Brindlecap::BCHelpers::Methods
