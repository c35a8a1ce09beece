/*
 * Pins down on which frame the wait helpers finish, and how they stop, fail or get cancelled. A
 * helper runs up to its first wait during the call itself; after that the tests step a headless
 * runner by hand and look at the frame count or at what the callbacks collected. The fixture's
 * runner makes 60 frames a second, and tests that need exact sums of time make their own with
 * frames of 1/64 second.
 */
#include "core/AsyncHelper.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Time.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace engine;
using Brindlecap::BCHelpers::Methods::AsyncHelper;

namespace {

struct AsyncHelpers : ::testing::Test {
    HeadlessRunner run{1};

    // Steps until task completes; returns the frame it completed in, or -1.
    int FrameOfCompletion(const Task<>& task, int maxFrames = 200) {
        // A task that is already complete takes no step, so the current frame is returned. The
        // limit turns a task that never ends into -1 instead of a hang.
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i)
            run.Step();
        return task.IsCompleted() ? static_cast<int>(Time::FrameCount()) : -1;
    }
};

TEST_F(AsyncHelpers, WaitsCompleteOnTheExpectedFrame) {
    // Frame 0 means complete at the call, without any step. WaitFrame(0) and a condition that
    // already holds do that, while the waits in seconds take at least one pass, even for a length
    // of 0 or with a working test that is false from the start.
    struct Case {
        const char* name;
        std::function<Task<>()> make;
        int frame;
    } cases[] = {
        {"WaitForSeconds(0) still yields once", [] { return AsyncHelper::WaitForSeconds(0); }, 1},
        {"WaitForSeconds(1, stop working)",
         [] { return AsyncHelper::WaitForSeconds(1, [] { return false; }); }, 1},
        {"WaitForSeconds(0.25)", [] { return AsyncHelper::WaitForSeconds(0.25f); }, 16},
        {"WaitFrame(0)", [] { return AsyncHelper::WaitFrame(0); }, 0},
        {"WaitFrame(-1)", [] { return AsyncHelper::WaitFrame(-1); }, 0},
        {"WaitFrame(3)", [] { return AsyncHelper::WaitFrame(3); }, 3},
        {"WaitUntil(true)", [] { return AsyncHelper::WaitUntil([] { return true; }); }, 0},
        {"WaitWhile(false)", [] { return AsyncHelper::WaitWhile([] { return false; }); }, 0},
        {"DoForSeconds(0)", [] { return AsyncHelper::DoForSeconds(0, {}); }, 1},
        {"DoForSeconds(1, stop working)",
         [] { return AsyncHelper::DoForSeconds(1, {}, [] { return false; }); }, 1},
    };
    for (auto& c : cases) {
        // A new runner for each row starts the frame count at 0 again, which the expected frames
        // rely on.
        HeadlessRunner fresh{1, 1.0f / 64}; // exact in binary: 16 frames make the quarter second
        Task<> task = c.make();
        int frame = -1;
        // Completion is looked at before each step, so a task that ended at the call is recorded
        // as frame 0 and not 1.
        for (int i = 0; i <= 30 && frame < 0; ++i) {
            if (task.IsCompleted())
                frame = static_cast<int>(Time::FrameCount());
            else
                fresh.Step();
        }
        EXPECT_EQ(frame, c.frame) << c.name;
    }
}

TEST_F(AsyncHelpers, ConditionWaitsTestAtTheCallThenOncePerPass) {
    int tests = 0;
    bool ready = false;
    Task<> task = AsyncHelper::WaitUntil([&] {
        ++tests;
        return ready;
    });
    EXPECT_EQ(tests, 1);
    // One test at the call and one in each of the two frames make three.
    run.Frames(2);
    EXPECT_EQ(tests, 3);
    ready = true;
    EXPECT_EQ(FrameOfCompletion(task), 3);

    bool busy = true;
    Task<> whileBusy = AsyncHelper::WaitWhile([&] { return busy; });
    // The wait began in frame 3, so five busy frames lead to frame 8 and the next pass ends it in
    // frame 9.
    run.Frames(5);
    EXPECT_FALSE(whileBusy.IsCompleted());
    busy = false;
    EXPECT_EQ(FrameOfCompletion(whileBusy), 9);
}

TEST_F(AsyncHelpers, DoForSecondsReportsFromZeroToExactlyTheLength) {
    std::vector<float> reports;
    Task<> task = AsyncHelper::DoForSeconds(0.5f, [&](float e) { reports.push_back(e); });
    EXPECT_EQ(reports, (std::vector<float>{0}));
    FrameOfCompletion(task);
    // The last report is the length itself and not the time that really passed, so a caller's
    // animation ends exactly at its end value.
    EXPECT_EQ(reports.back(), 0.5f);
    for (float r : reports)
        EXPECT_LE(r, 0.5f);
    EXPECT_EQ(reports.size(), 31u); // 0, 29 passes below the length, then the length

    reports.clear();
    bool working = true;
    Task<> stopped = AsyncHelper::DoForSeconds(
        10, [&](float e) { reports.push_back(e); }, [&] { return working; });
    run.Frames(3);
    working = false;
    run.Step();
    EXPECT_TRUE(stopped.IsCompleted());
    // One report at the call, three from the frames and one from the pass that saw working turn
    // false. That last one gives the full 10 although little time has passed: stopping early still
    // reports the end.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports.back(), 10.0f);
}

TEST_F(AsyncHelpers, TimeScaleZeroHaltsGameTimeWaitsButNotTheRealTimeDelay) {
    Time::SetTimeScale(0);
    Task<> game = AsyncHelper::WaitForSeconds(0.05f);
    std::vector<float> reports;
    Task<> doing = AsyncHelper::DoForSeconds(0.05f, [&](float e) { reports.push_back(e); });
    // This one counts frames and not seconds, so a time scale of 0 does not hold it up.
    Task<> frames = AsyncHelper::WaitFrame(4);
    Task<> delay = AsyncHelper::DelayForSeconds(0.1f);
    run.Frames(5);
    EXPECT_FALSE(delay.IsCompleted());
    run.Step(); // six frames of real time make the tenth of a second
    EXPECT_TRUE(delay.IsCompleted());
    EXPECT_TRUE(frames.IsCompleted());
    run.Frames(100);
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_FALSE(doing.IsCompleted());
    for (float r : reports)
        EXPECT_EQ(r, 0.0f);
    Time::SetTimeScale(1);
    // The halted frames added nothing, so both waits still need their whole 0.05 seconds, which is
    // three frames of 1/60.
    run.Frames(3);
    EXPECT_TRUE(game.IsCompleted());
    EXPECT_TRUE(doing.IsCompleted());
}

TEST_F(AsyncHelpers, DelayForSecondsTruncatesToWholeMilliseconds) {
    HeadlessRunner exact{1, 1.0f / 64};                       // 15.625 ms frames, summed without rounding
    Task<> truncated = AsyncHelper::DelayForSeconds(0.0315f); // 31 ms: two frames are enough
    Task<> whole = AsyncHelper::DelayForSeconds(0.032f);      // 32 ms: needs a third
    // Two frames make 31.25 ms. That covers 31 but not the 31.5 that was asked for, so the first
    // delay ends here only because the fraction was dropped.
    exact.Frames(2);
    EXPECT_TRUE(truncated.IsCompleted());
    EXPECT_FALSE(whole.IsCompleted());
    exact.Step();
    EXPECT_TRUE(whole.IsCompleted());
}

TEST_F(AsyncHelpers, HelpersCanBeAwaitedFromATask) {
    std::vector<int> marks;
    // The vector comes in as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object and would be lost with it.
    auto script = [](std::vector<int>* out) -> Task<> {
        co_await AsyncHelper::WaitFrame(2);
        out->push_back(static_cast<int>(Time::FrameCount()));
        co_await AsyncHelper::WaitForSeconds(0.1f);
        out->push_back(static_cast<int>(Time::FrameCount()));
    };
    Task<> task = script(&marks);
    FrameOfCompletion(task);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], 2);
    // A tenth of a second is six frames after frame 2; the ninth is allowed because the summed
    // float times may fall just short.
    EXPECT_GE(marks[1], 8);
    EXPECT_LE(marks[1], 9);
}

TEST_F(AsyncHelpers, MissingConditionOrThrowingCallbackFaultsTheTask) {
    // The empty function does not throw out of the call. The task keeps the exception, and Result
    // throws it.
    Task<> missing = AsyncHelper::WaitUntil({});
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), std::bad_function_call);

    // The report of 0 is made during the call and passes; the first one above 0 comes with the
    // next step, so the fault appears there.
    Task<> throwing = AsyncHelper::DoForSeconds(1, [](float e) {
        if (e > 0)
            throw std::runtime_error("report failed");
    });
    run.Step();
    EXPECT_TRUE(throwing.IsFaulted());

    auto awaiting = [](Task<> inner, bool* caught) -> Task<> {
        try {
            co_await inner;
        } catch (const std::runtime_error&) {
            *caught = true;
        }
    };
    bool caught = false;
    Task<> outer =
        awaiting(AsyncHelper::WaitWhile([]() -> bool { throw std::runtime_error("test failed"); }), &caught);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(outer.IsCompleted());
}

TEST_F(AsyncHelpers, RefreshTokenCancelsTheOldSourceAndHandsOutAFreshToken) {
    std::optional<CancellationTokenSource> source;
    CancellationToken first = AsyncHelper::RefreshToken(source);
    ASSERT_TRUE(source.has_value());
    EXPECT_TRUE(first.CanBeCanceled());
    EXPECT_FALSE(first.IsCancellationRequested());

    // The second call replaces the source inside the optional, yet the first token can still be
    // asked and shows the cancellation.
    CancellationToken second = AsyncHelper::RefreshToken(source);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    EXPECT_FALSE(source->IsDisposed());
    source->Cancel();
    EXPECT_TRUE(second.IsCancellationRequested());
}

} // namespace

namespace {

struct Owner : Component {};

// A task started from a component and bound to it ends with it, the tasks it
// awaits included, as a frame routine does; unbound, it would run on.
TEST_F(AsyncHelpers, ATaskBoundToItsComponentEndsWhenTheComponentGoes) {
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int reports = 0;
    auto play = [](int* reports) -> Task<> {
        // The inner wait has to end without letting this body go on: otherwise the line after it
        // would overwrite the count.
        co_await AsyncHelper::DoForSeconds(10, [reports](float) { ++*reports; });
        *reports = -1000; // never reached
    };
    Task<> bound = play(&reports).OwnedBy(owner);
    run.Frames(3);
    const int before = reports;
    // Destroying the game object takes the component with it, and the component is what the task
    // is bound to.
    Destroy(&owner->GetGameObject());
    run.Frames(10);
    EXPECT_EQ(reports, before + 1) << "one more pass in the frame of the destroy, then nothing";
    EXPECT_TRUE(bound.IsFaulted());
}

} // namespace
