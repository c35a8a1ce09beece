/*
 * Measures on which frame the waiting routines of FrameRoutineHelper end, what they report
 * meanwhile, and how conditions and errors cut them short. Track wraps a routine in EndsAt, which
 * awaits it and then stores the frame count in endFrame, while Recorder gathers reported values in
 * reports. A test starts a routine, steps the headless engine by a known number of frames and
 * compares both. A routine runs up to its first suspension inside the start call, so frame 0 is a
 * valid end.
 */
#include "core/FrameRoutineHelper.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace engine;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

namespace {

struct Host : Component {};

// Runs routine as a nested one and writes the frame in which it ends.
Routine EndsAt(Routine routine, int* frame) {
    // The store below is reached once the nested routine has ended, so a target that still holds
    // -1 means it is waiting or has failed.
    co_await routine;
    *frame = static_cast<int>(Time::FrameCount());
}

struct FrameHelpers : ::testing::Test {
    // Declared first, so the engine exists before the host is created in it and is destroyed after
    // the other members.
    HeadlessRunner run{1};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // -1 stands for "not ended", because 0 is a real result: a routine that does not suspend ends
    // before the first step.
    int endFrame = -1;
    std::vector<float> reports;

    // Runs routine on the host and records the frame in which it ends.
    void Track(Routine routine) { host->StartRoutine(EndsAt(std::move(routine), &endFrame)); }
    // The callback holds this, so it may be called only while the fixture lives. Values are
    // appended in call order, which the tests on first and last reports rely on.
    FrameRoutineHelper::Report Recorder() {
        return [this](float v) { reports.push_back(v); };
    }
};

TEST_F(FrameHelpers, SharedWaitsHoldTheirLengths) {
    // Paired by index with seconds below: a wait added here needs its length at the same place
    // there, and the loop bound of 11 must grow with both.
    const TimedWait* waits[] = {
        &FrameRoutineHelper::WaitFor50MilliSeconds,  &FrameRoutineHelper::WaitFor100MilliSeconds,
        &FrameRoutineHelper::WaitFor200MilliSeconds, &FrameRoutineHelper::WaitFor300MilliSeconds,
        &FrameRoutineHelper::WaitFor400MilliSeconds, &FrameRoutineHelper::WaitFor500MilliSeconds,
        &FrameRoutineHelper::WaitFor600MilliSeconds, &FrameRoutineHelper::WaitFor700MilliSeconds,
        &FrameRoutineHelper::WaitFor800MilliSeconds, &FrameRoutineHelper::WaitFor900MilliSeconds,
        &FrameRoutineHelper::WaitFor1Second};
    const float seconds[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int i = 0; i < 11; ++i) {
        // The comparison is exact, so a wait must hold the very float of the literal and not a sum
        // that rounds differently.
        EXPECT_EQ(waits[i]->Seconds(), seconds[i]);
        EXPECT_FALSE(waits[i]->Realtime());
    }
}

TEST_F(FrameHelpers, WaitsEndOnTheExpectedFrame) {
    // At 1/60 s a frame, 0.1 s ends on the sixth frame: the float sum of six deltas is not below 0.1.
    struct Case {
        const char* name;
        // A plain function pointer, so the routine is made inside the loop, when the runner of its
        // case exists, and not while the table is built.
        Routine (*make)();
        // Counted from the start of a new runner. Nested waits add up: two frames and then 0.1 s,
        // which is six frames, end on frame 8.
        int frame;
    } cases[] = {
        {"WaitForSeconds(0)", [] { return FrameRoutineHelper::WaitForSeconds(0); }, 0},
        {"WaitForSeconds(-1)", [] { return FrameRoutineHelper::WaitForSeconds(-1); }, 0},
        {"WaitForSeconds(0.1)", [] { return FrameRoutineHelper::WaitForSeconds(0.1f); }, 6},
        {"WaitForSeconds(0.1, empty condition)",
         [] { return FrameRoutineHelper::WaitForSeconds(0.1f, FrameRoutineHelper::Condition{}); }, 6},
        {"WaitForSeconds(0.1, false)",
         [] { return FrameRoutineHelper::WaitForSeconds(0.1f, [] { return false; }); }, 0},
        {"DoAfterSeconds(0.1)", [] { return FrameRoutineHelper::DoAfterSeconds(0.1f, {}); }, 6},
        {"DoAfterFrames(0)", [] { return FrameRoutineHelper::DoAfterFrames(0, {}); }, 0},
        {"DoAfterFrames(-2)", [] { return FrameRoutineHelper::DoAfterFrames(-2, {}); }, 0},
        {"DoAfterFrames(3)", [] { return FrameRoutineHelper::DoAfterFrames(3, {}); }, 3},
        {"DoForSeconds(0)", [] { return FrameRoutineHelper::DoForSeconds(0, {}); }, 1},
        {"After(empty routine)", [] { return FrameRoutineHelper::After(Routine{}, {}); }, 1},
        {"WaitForSeconds(DoAfterFrames(2), 0.1)",
         [] { return FrameRoutineHelper::WaitForSeconds(FrameRoutineHelper::DoAfterFrames(2, {}), 0.1f); },
         8},
        {"WaitUntil(DoAfterFrames(2), true)",
         [] {
             // The condition holds when the nested routine ends, so the second wait adds no frame
             // and the end stays at 2.
             return FrameRoutineHelper::WaitUntil(FrameRoutineHelper::DoAfterFrames(2, {}),
                                                  [] { return true; });
         },
         2},
        {"WaitWhile(DoAfterFrames(2), false)",
         [] {
             // The mirror case: a condition that is false at once ends the while-wait without a
             // further frame.
             return FrameRoutineHelper::WaitWhile(FrameRoutineHelper::DoAfterFrames(2, {}),
                                                  [] { return false; });
         },
         2},
    };
    for (auto& c : cases) {
        // A new runner starts the frame count at 0 again, so the expected frames need no offset
        // between cases.
        HeadlessRunner fresh{1};
        Host* h = GameObject::Create("host")->AddComponent<Host>();
        int end = -1;
        h->StartRoutine(EndsAt(c.make(), &end));
        // The longest case ends on frame 8, so ten frames let a wait that is slightly too long
        // show its wrong frame instead of -1.
        fresh.Frames(10);
        EXPECT_EQ(end, c.frame) << c.name;
    }
}

TEST_F(FrameHelpers, ActionsRunOnceAtTheEnd) {
    int calls = 0;
    Track(FrameRoutineHelper::DoAfterFrames(3, [&calls] { ++calls; }));
    run.Frames(2);
    EXPECT_EQ(calls, 0);
    run.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(endFrame, 3);

    Track(FrameRoutineHelper::DoAfterFrames(0, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 2); // at once, in the calling frame

    // Started on frame 3, the 0.1 s wait needs six more frames, and After runs its action in the
    // frame in which the wait ends: not after five steps, but on the sixth.
    Track(FrameRoutineHelper::After(FrameRoutineHelper::WaitForSeconds(0.1f), [&calls] { ++calls; }));
    run.Frames(5);
    EXPECT_EQ(calls, 2);
    run.Step();
    EXPECT_EQ(calls, 3);
}

TEST_F(FrameHelpers, DoForSecondsReportsFromZeroToExactlyTheLength) {
    Track(FrameRoutineHelper::DoForSeconds(1, Recorder()));
    // One second is about 60 frames; ten more keep float rounding of the summed deltas from
    // leaving the routine unfinished.
    run.Frames(70);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front(), 0.0f);
    EXPECT_EQ(reports.back(), 1.0f);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i], 1.0f);
        // Strictly rising values also show that the closing report of exactly 1 does not repeat a
        // running one.
        EXPECT_GT(reports[i], reports[i - 1]);
    }
    // The routine starts on frame 0, so an end on frame 60 would mean 61 reports.
    EXPECT_EQ(reports.size(), static_cast<std::size_t>(endFrame) + 1); // one report a frame, plus the last

    reports.clear();
    // With length 0 the first report comes inside Track, before a step is taken, and the closing
    // one a frame later, so the same value appears twice.
    Track(FrameRoutineHelper::DoForSeconds(0, Recorder()));
    EXPECT_EQ(reports, (std::vector<float>{0}));
    run.Step();
    EXPECT_EQ(reports, (std::vector<float>{0, 0}));
}

TEST_F(FrameHelpers, WaitForSecondsReportsTheFullLengthLastEvenWhenTheConditionEndsIt) {
    bool working = true;
    // The condition reads working by reference, so clearing the flag below ends the two-second
    // wait on the next step.
    Track(FrameRoutineHelper::WaitForSeconds(2, Recorder(), [&working] { return working; }));
    run.Seconds(0.5f);
    working = false;
    run.Step();
    EXPECT_GT(endFrame, 0);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front(), 0.0f);
    EXPECT_EQ(reports.back(), 2.0f);
    // The report before the last still shows the time really waited, about 0.5 s; the jump to 2 is
    // made by the closing report alone.
    EXPECT_LT(reports[reports.size() - 2], 0.6f);

    reports.clear();
    Track(FrameRoutineHelper::WaitForSeconds(0.05f, Recorder()));
    run.Frames(3);
    EXPECT_EQ(reports.front(), 0.0f);
    EXPECT_EQ(reports.back(), 0.05f);
    EXPECT_EQ(reports.size(), 4u); // 0, 1/60, 2/60, then the length
}

TEST_F(FrameHelpers, ConditionWaitsReportTheTimeWaitedOnce) {
    bool ready = true;
    Track(FrameRoutineHelper::WaitUntil([&ready] { return ready; }, Recorder()));
    EXPECT_EQ(endFrame, 0); // never suspended
    EXPECT_EQ(reports, (std::vector<float>{0}));

    ready = false;
    reports.clear();
    // No step has been taken yet, so this wait starts on frame 0 too. The condition fails for
    // three frames and holds on the fourth, giving an end on frame 4 and a single report of four
    // deltas.
    Track(FrameRoutineHelper::WaitUntil([&ready] { return ready; }, Recorder()));
    run.Frames(3);
    ready = true;
    run.Step();
    EXPECT_EQ(endFrame, 4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 4 * run.Delta());

    bool busy = true;
    reports.clear();
    // Starts on frame 4 and ends three steps later, on frame 7, with three deltas reported.
    Track(FrameRoutineHelper::WaitWhile([&busy] { return busy; }, Recorder()));
    run.Frames(2);
    busy = false;
    run.Step();
    EXPECT_EQ(endFrame, 7);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 3 * run.Delta());
}

TEST_F(FrameHelpers, TimeScaleZeroHaltsEveryGameTimeWait) {
    int waitEnd = -1, doEnd = -1, reportEnd = -1;
    host->StartRoutine(EndsAt(FrameRoutineHelper::WaitForSeconds(0.05f), &waitEnd));
    host->StartRoutine(EndsAt(FrameRoutineHelper::DoForSeconds(0.05f, Recorder()), &doEnd));
    host->StartRoutine(EndsAt(FrameRoutineHelper::DoAfterSeconds(0.05f, {}), &reportEnd));
    // Set before the first step, so the three routines have gathered no time when the clock stops.
    Time::SetTimeScale(0);
    // Frames still count while game time stands still. The 0.05 s waits then need three frames at
    // normal scale, which gives 100 + 3 = 103 below.
    run.Frames(100);
    EXPECT_EQ(waitEnd, -1);
    EXPECT_EQ(doEnd, -1);
    EXPECT_EQ(reportEnd, -1);
    for (float r : reports)
        EXPECT_EQ(r, 0.0f);
    Time::SetTimeScale(1);
    run.Frames(3);
    EXPECT_EQ(waitEnd, 103);
    EXPECT_EQ(doEnd, 103);
    EXPECT_EQ(reportEnd, 103);
}

TEST_F(FrameHelpers, ConditionWaitWithoutAConditionOrAThrowingCallbackEndsWithALoggedError) {
    LogCapture log;
    int after = 0;
    // WaitForSeconds takes an empty condition as none, but WaitUntil cannot end without one and
    // fails. The error passes through After, so its action must not run.
    Track(FrameRoutineHelper::After(FrameRoutineHelper::WaitUntil(FrameRoutineHelper::Condition{}),
                                    [&after] { ++after; }));
    // The first report, 0, passes; the one after the first frame throws.
    Track(FrameRoutineHelper::DoForSeconds(1, [](float e) {
        if (e > 0)
            throw std::runtime_error("report failed");
    }));
    run.Frames(3);
    EXPECT_EQ(after, 0);
    // One line for each of the two failed routines, though others were awaiting them.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains("Frame routine ended by an error: report failed (Host on 'host')"));
    // The routines that awaited the failed ones must be gone as well, not left suspended.
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);
}

} // namespace

namespace {

// The helpers awaited in place with captures too large for std::function's
// inline buffer: the condition must be freed once, the wait ending or not.
TEST_F(FrameHelpers, ConditionsWithLargeCapturesAwaitedInPlaceAreFreedOnce) {
    // The pointers are all null, so the tests on big.p below come out true and the call count or
    // the time decides when a wait ends.
    struct Big {
        const void* p[8] = {};
    };
    // The lambda captures nothing: the coroutine works on its own copies of the parameters, so the
    // temporary Big may die after the call.
    auto body = [](Big big, int* calls, bool* done) -> Routine {
        // The count runs on across the waits: this one ends at the third check, and the next goes
        // on at 4 and ends at 5.
        co_await FrameRoutineHelper::WaitUntil([big, calls] { return ++*calls >= 3 && !big.p[0]; });
        co_await FrameRoutineHelper::WaitWhile([big, calls] { return ++*calls < 5 && !big.p[7]; });
        co_await FrameRoutineHelper::WaitForSeconds(0.05f, [big] { return !big.p[3]; });
        *done = true;
    };
    int calls = 0;
    bool done = false;
    host->StartRoutine(body(Big{}, &calls, &done));
    run.Frames(12);
    EXPECT_TRUE(done);
    calls = 0;
    done = false;
    RoutineHandle stopped = host->StartRoutine(body(Big{}, &calls, &done));
    // At the stop the condition has been checked twice, at the start and after this step, so the
    // routine is destroyed while suspended in its first wait.
    run.Step();
    stopped.Stop();
    EXPECT_FALSE(done);
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);
}

} // namespace
