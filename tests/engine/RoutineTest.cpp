/*
 * Checks when coroutine routines run, frame by frame, and when they end and free their locals. A
 * test starts a routine on a component, steps a headless engine, and compares the marks the
 * routine left, stamped with the frame number, against an expected list. One group covers waits,
 * nesting and reuse of coroutine frames, the other covers stopping and the owner's end; both names
 * are aliases of one fixture. Bodies take the fixture and counters as parameters, since parameters
 * are copied into the coroutine frame while captures stay in the lambda object.
 */
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/routine/FramePool.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

struct Fixture : ::testing::Test {
    // Declared first because members are built in order and destroyed in reverse: the runner
    // exists before go is created and outlives the other members.
    HeadlessRunner run{1};
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> events;
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

using RoutineFrames = Fixture;

TEST_F(RoutineFrames, StartRunsToFirstSuspensionThenOncePerFrame) {
    auto body = [](Fixture* f) -> Routine {
        f->Mark("a");
        co_await NextFrame{};
        f->Mark("b");
        co_await NextFrame{};
        f->Mark("c");
    };
    host->StartRoutine(body(this));
    EXPECT_EQ(events, (std::vector<std::string>{"a@0"}));
    run.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

// A crowd's routines leave their frames in the pool; released, the pool
// holds none, and routines after it take fresh frames and run as before.
TEST_F(RoutineFrames, FramesReleasedFromThePoolAreTakenAnewAndRoutinesRunOn) {
    auto body = [](int* steps) -> Routine {
        ++*steps;
        co_await NextFrame{};
        ++*steps;
    };
    int steps = 0;
    // One crowd is 50 routines with one wait each. Two frames let them finish, so steps grows by
    // 100 and their coroutine frames are free for the next crowd.
    auto crowd = [&] {
        for (int i = 0; i < 50; ++i)
            host->StartRoutine(body(&steps));
        run.Frames(2);
    };
    crowd();
    const std::size_t warm = FramePool::HeapBlocks();
    if (warm == 0)
        GTEST_SKIP() << "coroutine frames on the plain heap (the sanitizers' build)";
    crowd(); // warm: every frame comes from the pool
    EXPECT_EQ(FramePool::HeapBlocks(), warm);
    FramePool::ReleaseFree();
    crowd();
    // The count is a running total that releasing does not lower: the third crowd has to fetch at
    // least 50 new blocks on top of warm.
    EXPECT_GE(FramePool::HeapBlocks(), warm + 50);
    EXPECT_EQ(steps, 3 * 100);
}

TEST_F(RoutineFrames, TimedWaitOfATenthEndsOnTheSixthFrame) {
    static const TimedWait tenth(0.1f);
    auto body = [](Fixture* f) -> Routine {
        co_await tenth;
        f->Mark("done");
    };
    host->StartRoutine(body(this));
    // The figures fit a step of 1/60 s: after five frames about 0.083 s have passed and the
    // routine still waits, and the sixth reaches 0.1 s.
    run.Frames(5);
    EXPECT_TRUE(events.empty());
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"done@6"}));
}

// A routine stopped and a new one started before the next frame reuse one
// slot; the new routine still waits its own time, once per frame.
TEST_F(RoutineFrames, ARoutineStartedInTheSlotOfAStoppedOneStillResumesOncePerFrame) {
    static const TimedWait tenth(0.1f);
    auto wait = [](Fixture* f) -> Routine {
        co_await tenth;
        f->Mark("done");
    };
    auto stopSelfNextFrame = [](RoutineHandle* self) -> Routine {
        co_await NextFrame{};
        self->Stop();
        co_await NextFrame{};
    };
    struct Case {
        const char* name;
        std::function<void(Fixture*)> start;
    };
    RoutineHandle self;
    const Case cases[] = {
        {"stopped outside the routine phase",
         [&](Fixture* f) {
             // Stopped before a frame has run, so its wait is still pending; that wait must not
             // wake the second routine early or twice.
             f->host->StartRoutine(wait(f)).Stop();
             f->host->StartRoutine(wait(f));
         }},
        {"stopped from inside, the new one started after the frame",
         [&](Fixture* f) {
             // The handle is assigned when StartRoutine returns, after the body has reached its
             // first wait. The body reads it one frame later; calling Stop before that wait would
             // use the old value.
             self = f->host->StartRoutine(stopSelfNextFrame(&self));
             f->run.Step();
             f->host->StartRoutine(wait(f));
         }},
    };
    for (const Case& c : cases) {
        events.clear();
        host->StopAllRoutines();
        c.start(this);
        // Read after the case has started, since the second case steps a frame of its own. The
        // first case ends at frame 6, so the second waits from 7 to 13.
        uint64_t start = Time::FrameCount();
        run.Frames(6);
        EXPECT_EQ(events, (std::vector<std::string>{"done@" + std::to_string(start + 6)})) << c.name;
    }
}

TEST_F(RoutineFrames, TimeScaleZeroHaltsGameTimeWaitsButNotRealtimeOnes) {
    static const TimedWait game(0.05f), real(0.05f, true);
    auto body = [](Fixture* f, const TimedWait* w, std::string name) -> Routine {
        co_await *w;
        f->Mark(name);
    };
    host->StartRoutine(body(this, &game, "game"));
    host->StartRoutine(body(this, &real, "real"));
    Time::SetTimeScale(0);
    run.Frames(10);
    // At 1/60 s a step, 0.05 s is three frames, so the realtime wait ends at frame 3 while the
    // game one gains nothing in ten. Back at scale 1 it needs its full three: 10 + 3 = 13.
    EXPECT_EQ(events, (std::vector<std::string>{"real@3"}));
    Time::SetTimeScale(1);
    run.Frames(3);
    EXPECT_EQ(events.back(), "game@13");
}

TEST_F(RoutineFrames, NestedRoutineStartsAtOnceAndParentResumesInTheFrameItEnds) {
    auto child = [](Fixture* f) -> Routine {
        f->Mark("child-start");
        co_await NextFrame{};
        f->Mark("child-end");
    };
    auto parent = [child](Fixture* f) -> Routine {
        f->Mark("parent-start");
        co_await child(f);
        f->Mark("parent-after");
        co_await Routine{}; // an empty routine counts as one frame
        f->Mark("parent-end");
    };
    host->StartRoutine(parent(this));
    run.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"parent-start@0", "child-start@0", "child-end@1",
                                                "parent-after@1", "parent-end@2"}));
}

TEST_F(RoutineFrames, ConditionIsTestedAtOnceThenOncePerFrame) {
    int counter = 0;
    auto body = [](Fixture* f, int* c) -> Routine {
        // Tested in frame 0 and again in frame 1, both with the counter at 0. The counter is
        // raised between the steps, so the condition first holds in frame 2.
        co_await WaitUntil{[c] { return *c >= 2; }};
        f->Mark("until");
        co_await WaitWhile{[c] { return *c < 2; }}; // already false: no suspension
        f->Mark("while");
    };
    host->StartRoutine(body(this, &counter));
    run.Step();
    counter = 2;
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"until@2", "while@2"}));
}

TEST_F(RoutineFrames, RoutineStartedDuringTheRoutinePhaseWaitsForTheNextFrame) {
    auto inner = [](Fixture* f) -> Routine {
        f->Mark("inner-a");
        co_await NextFrame{};
        f->Mark("inner-b");
    };
    auto outer = [inner](Fixture* f) -> Routine {
        co_await NextFrame{};
        // Runs inner to its first wait at once, still in frame 1. The same phase must not serve
        // that wait, or "inner-b" would be marked at 1 instead of 2.
        f->host->StartRoutine(inner(f));
    };
    host->StartRoutine(outer(this));
    run.Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"inner-a@1", "inner-b@2"}));
}

TEST_F(RoutineFrames, ErrorInsideARoutineIsLoggedAndEndsTheChain) {
    LogCapture log;
    auto child = []() -> Routine {
        co_await NextFrame{};
        // Thrown after a suspension, so it surfaces while a frame is stepped and not in
        // StartRoutine. It passes up through the awaiting parent, whose next line is skipped, and
        // ends in the log.
        throw std::runtime_error("boom");
    };
    auto parent = [child](Fixture* f) -> Routine {
        co_await child();
        f->Mark("never");
    };
    auto h = host->StartRoutine(parent(this));
    run.Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains("Frame routine ended by an error: boom (Host on 'host')"));
}

using RoutineLifetime = Fixture;

// Counts live locals so that tests see frames being released.
struct Tracker {
    int* live;
    // Only this constructor adds to the count, while the destructor subtracts for any instance, so
    // a copied Tracker would leave the count one too low. Use it as a plain named local.
    explicit Tracker(int* l) : live(l) { ++*live; }
    ~Tracker() { --*live; }
};

TEST_F(RoutineLifetime, StoppingAbandonsTheWholeChainAndReleasesItsLocals) {
    int live = 0;
    auto child = [](int* l) -> Routine {
        Tracker t(l);
        for (;;)
            co_await NextFrame{};
    };
    auto parent = [child](int* l, Fixture* f) -> Routine {
        Tracker t(l);
        co_await child(l);
        f->Mark("never");
    };
    RoutineHandle h = host->StartRoutine(parent(&live, this));
    run.Frames(2);
    EXPECT_EQ(live, 2);
    EXPECT_TRUE(h.IsRunning());
    // Called from outside a running step, Stop destroys the parent's and the child's frames before
    // it returns; live drops to 0 without another step.
    h.Stop();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.IsRunning());
    run.Frames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoutineLifetime, OwnerDestroyedWhileWaitingOnANestedRoutineNeverResumes) {
    int live = 0;
    auto child = [](int* l) -> Routine {
        Tracker t(l);
        co_await WaitUntil{[] { return false; }};
    };
    auto parent = [child](int* l, Fixture* f) -> Routine {
        Tracker t(l);
        co_await child(l);
        f->Mark("never");
    };
    RoutineHandle h = host->StartRoutine(parent(&live, this));
    Ref<Host> ref(host);
    Destroy(go);
    EXPECT_TRUE(ref); // destroy is deferred to the end of the frame
    run.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineLifetime, OwnerDestroyedWhileWaitingOnATweenNeverResumesAndTheTweenRunsOn) {
    GameObject* mover = GameObject::Create("mover");
    // The tween moves a separate object, so destroying the routine's owner leaves its target in
    // place. At 0.5 s it is still under way when the owner goes, after four frames.
    Tween move = Tweens::Move(mover->GetTransform(), {10, 0, 0}, 0.5f);
    int live = 0;
    auto body = [](int* l, Tween t, Fixture* f) -> Routine {
        Tracker keep(l);
        co_await t.WaitForCompletion();
        f->Mark("never");
    };
    RoutineHandle h = host->StartRoutine(body(&live, move, this));
    run.Frames(3);
    Destroy(go);
    run.Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    run.Seconds(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FLOAT_EQ(mover->GetTransform().Position().x, 10);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoutineLifetime, DisablingTheOwnerStopsItsRoutines) {
    auto body = [](Fixture* f) -> Routine {
        for (;;) {
            co_await NextFrame{};
            f->Mark("tick");
        }
    };
    RoutineHandle h = host->StartRoutine(body(this));
    run.Step();
    host->SetEnabled(false);
    EXPECT_FALSE(h.IsRunning());
    run.Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@1"}));
    // Opened only now, so that the one line counted is the refusal to start a routine on a
    // disabled component.
    LogCapture log;
    EXPECT_FALSE(host->StartRoutine(body(this)).IsRunning());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RoutineLifetime, RoutineMayStopItselfOrDeactivateItsOwnerFromInside) {
    int live = 0;
    RoutineHandle self;
    auto stopsItself = [](int* l, RoutineHandle* me, Fixture* f) -> Routine {
        Tracker t(l);
        co_await NextFrame{};
        me->Stop();
        f->Mark("after-stop"); // the running step finishes; the frame is released after it
        co_await NextFrame{};
        f->Mark("never");
    };
    self = host->StartRoutine(stopsItself(&live, &self, this));
    auto deactivates = [](int* l, Fixture* f) -> Routine {
        Tracker t(l);
        co_await NextFrame{};
        // Deactivating the owner also stops the routine that is running. The step goes on to its
        // next co_await and is not resumed from there, so the last mark is not reached.
        f->go->SetActive(false);
        co_await NextFrame{};
        f->Mark("never");
    };
    host->StartRoutine(deactivates(&live, this));
    run.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"after-stop@1"}));
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineLifetime, HandleReadsAsEndedOnceTheRoutineFinishes) {
    auto body = []() -> Routine { co_await NextFrame{}; };
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_TRUE(h);
    run.Step();
    EXPECT_FALSE(h);
    auto instant = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartRoutine(instant()));
}

} // namespace
