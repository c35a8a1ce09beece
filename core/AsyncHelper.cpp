/*
 * The waits are loops that yield once per pass and test the game time, the frame count or a
 * condition in between; DelayForSeconds instead hands one real-time delay to the engine.
 */
#include "core/AsyncHelper.h"

#include "engine/scene/Time.h"

#include <cstdint>

namespace Brindlecap::BCHelpers::Methods {

using engine::Task;
using engine::Time;
using engine::Yield;

namespace {
bool Working(const AsyncHelper::Condition& workCondition) {
    return !workCondition || workCondition();
}
} // namespace

engine::CancellationToken
AsyncHelper::RefreshToken(std::optional<engine::CancellationTokenSource>& tokenSource) {
    if (tokenSource) {
        // The old source is cancelled before it is disposed and replaced, so that work holding its
        // token is told to stop.
        tokenSource->Cancel();
        tokenSource->Dispose();
    }
    tokenSource.emplace();
    return tokenSource->Token();
}

Task<> AsyncHelper::DelayForSeconds(float seconds) {
    const int milliseconds = static_cast<int>(seconds * 1000);
    co_await engine::Delay{static_cast<float>(milliseconds) / 1000.0f};
}

Task<> AsyncHelper::WaitForSeconds(float seconds, Condition workCondition) {
    // With 0.05 seconds and passes of 0.02, the countdown reaches 0.03, 0.01, then -0.01 and ends
    // on the third pass.
    do {
        co_await Yield{};
        seconds -= Time::DeltaTime();
    } while (seconds > 0 && Working(workCondition));
}

Task<> AsyncHelper::WaitFrame(int count) {
    // Widened to 64 bits so that a large count cannot overflow the sum.
    const int64_t end = static_cast<int64_t>(Time::FrameCount()) + count;
    while (static_cast<int64_t>(Time::FrameCount()) < end)
        co_await Yield{};
}

Task<> AsyncHelper::DoForSeconds(float seconds, Report function, Condition workCondition) {
    float elapsed = 0;
    if (function)
        function(0);
    while (true) {
        co_await Yield{};
        elapsed += Time::DeltaTime();
        if (elapsed >= seconds || !Working(workCondition)) {
            // The last report is seconds itself, not the overshot elapsed time, even when
            // workCondition ends the loop early.
            if (function)
                function(seconds);
            co_return;
        }
        if (function)
            function(elapsed);
    }
}

Task<> AsyncHelper::WaitUntil(Condition condition) {
    while (!condition())
        co_await Yield{};
}

Task<> AsyncHelper::WaitWhile(Condition condition) {
    while (condition())
        co_await Yield{};
}

} // namespace Brindlecap::BCHelpers::Methods
