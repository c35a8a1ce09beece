#pragma once
// Awaitable waits for async tasks. Each call returns a new task that starts at
// once; a yield resumes it at the next pass of the frame loop, on the main
// thread. Game-time waits stop while the time scale is 0; DelayForSeconds
// waits real time. An empty workCondition counts as true; an empty function
// is skipped; WaitUntil / WaitWhile need a condition (an empty one faults the task).
// A task started from a component should end with it: bind it with
// OwnedBy(this) (engine/routine/Task.h). Callables written in place may
// capture only trivially destructible values (engine/routine/AwaitSafe.h).
#include "engine/routine/AwaitSafe.h"
#include "engine/routine/Task.h"

#include <functional>
#include <optional>

namespace Brindlecap::BCHelpers::Methods {

class AsyncHelper {
public:
    using Report = engine::AwaitSafeFunction<void(float)>;
    using Condition = engine::AwaitSafeFunction<bool()>;

    // Cancels and disposes the source held in tokenSource, if any, puts a new
    // one in its place and returns the new source's token.
    static engine::CancellationToken
    RefreshToken(std::optional<engine::CancellationTokenSource>& tokenSource);

    // Real time, in whole milliseconds (truncated toward zero).
    static engine::Task<> DelayForSeconds(float seconds);
    // Counts seconds down by the game time of each pass; always yields at least once.
    static engine::Task<> WaitForSeconds(float seconds, Condition workCondition = {});
    // Until the frame counter reaches its value at the call plus count; count <= 0 completes at once.
    static engine::Task<> WaitFrame(int count);
    // Calls function(elapsed) on every pass from 0, then function(seconds) at the end.
    static engine::Task<> DoForSeconds(float seconds, Report function, Condition workCondition = {});
    static engine::Task<> WaitUntil(Condition condition);
    static engine::Task<> WaitWhile(Condition condition);
};

} // namespace Brindlecap::BCHelpers::Methods
