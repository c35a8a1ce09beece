/*
 * Builds waits from coroutines that suspend one frame at a time and, where they measure time, add
 * up the frame deltas. The short WaitForSeconds overloads fill in empty callbacks and hand over to
 * the three-argument form, which holds that family's loop. The wait overloads that take a routine
 * await it first and then start the plain wait, so the second clock begins at 0 when the first
 * routine has ended.
 */
#include "core/FrameRoutineHelper.h"

#include "engine/scene/Time.h"

namespace Brindlecap::BCHelpers::Methods {

using engine::NextFrame;
using engine::Routine;
using engine::Time;

Routine FrameRoutineHelper::DoAfterFrames(int frames, Action action) {
    for (int passed = 0; passed < frames; ++passed)
        co_await NextFrame{};
    if (action)
        action();
}

Routine FrameRoutineHelper::DoAfterSeconds(float seconds, Action action) {
    co_await WaitForSeconds(seconds);
    if (action)
        action();
}

Routine FrameRoutineHelper::DoForSeconds(float seconds, Report function) {
    float elapsed = 0;
    do {
        if (function)
            function(elapsed);
        co_await NextFrame{};
        // Added after the frame has passed, so the sum can overshoot. With 0.05 seconds and frames
        // of 0.02 the reports are 0, 0.02 and 0.04; the sum then reaches 0.06 and the closing
        // report is 0.05.
        elapsed += Time::DeltaTime();
    } while (elapsed < seconds);
    if (function)
        function(seconds);
}

Routine FrameRoutineHelper::WaitForSeconds(float seconds) {
    return WaitForSeconds(seconds, Report{}, Condition{});
}

Routine FrameRoutineHelper::WaitForSeconds(float seconds, Condition condition) {
    return WaitForSeconds(seconds, Report{}, std::move(condition));
}

Routine FrameRoutineHelper::WaitForSeconds(float seconds, Report elapsedTime) {
    return WaitForSeconds(seconds, std::move(elapsedTime), Condition{});
}

Routine FrameRoutineHelper::WaitForSeconds(float seconds, Report elapsedTime, Condition condition) {
    float elapsed = 0;
    // The time is tested first, so condition is not called once the time is up. Otherwise it is
    // asked again after each frame, before that frame's report.
    while (elapsed < seconds && (!condition || condition())) {
        if (elapsedTime)
            elapsedTime(elapsed);
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    if (elapsedTime)
        elapsedTime(seconds);
}

Routine FrameRoutineHelper::WaitUntil(Condition condition) {
    while (!condition())
        co_await NextFrame{};
}

Routine FrameRoutineHelper::WaitUntil(Condition condition, Report elapsedTime) {
    float total = 0;
    while (!condition()) {
        co_await NextFrame{};
        total += Time::DeltaTime();
    }
    if (elapsedTime)
        elapsedTime(total);
}

Routine FrameRoutineHelper::WaitWhile(Condition condition) {
    while (condition())
        co_await NextFrame{};
}

Routine FrameRoutineHelper::WaitWhile(Condition condition, Report elapsedTime) {
    float total = 0;
    while (condition()) {
        co_await NextFrame{};
        total += Time::DeltaTime();
    }
    if (elapsedTime)
        elapsedTime(total);
}

Routine FrameRoutineHelper::After(Routine routine, Action action) {
    co_await routine;
    if (action)
        action();
}

Routine FrameRoutineHelper::WaitForSeconds(Routine routine, float seconds) {
    co_await routine;
    co_await WaitForSeconds(seconds);
}

Routine FrameRoutineHelper::WaitUntil(Routine routine, Condition condition) {
    // condition is not called until routine has ended, so it may rely on what routine did.
    co_await routine;
    co_await WaitUntil(std::move(condition));
}

Routine FrameRoutineHelper::WaitWhile(Routine routine, Condition condition) {
    co_await routine;
    co_await WaitWhile(std::move(condition));
}

} // namespace Brindlecap::BCHelpers::Methods
