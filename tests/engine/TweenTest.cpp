/*
 * Checks tweens and sequences by stepping a headless engine and noting in which frame each
 * callback fires. Times are turned into frames at 60 a second, so 0.1 s means six advances, and
 * events read like "end@18". A test builds tweens on the fixture's mover, runs a number of frames
 * and compares positions and the event list. The tests cover timing, ways to end, generic and text
 * forms, and sequences, and also that handles stay harmless once their tween or engine is gone.
 */
#include "engine/tween/Tween.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSequence.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An empty component, needed to run routines and to serve as a tween's target.
struct Host : Component {};

// Member order matters: the runner must exist before the object is created, and the object before
// the component and transform taken from it.
struct Fixture : ::testing::Test {
    HeadlessRunner run{1};
    GameObject* go = GameObject::Create("mover");
    Host* host = go->AddComponent<Host>();
    Transform& t = go->GetTransform();
    std::vector<std::string> events;

    // The frame number is read when the event happens, so one string checks order and timing
    // together.
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::FrameCount())); }
    // Wraps Mark as a callback. The name is copied into the closure, because the callback runs
    // long after the argument is gone.
    std::function<void()> Marker(std::string what) {
        return [this, what] { Mark(what); };
    }
    float X() const { return t.LocalPosition().x; }
};

// --- timing --------------------------------------------------------------------

using TweenTiming = Fixture;

TEST_F(TweenTiming, RoutineStartedTweenEndsOnItsEighteenthAdvanceAndTheAwaiterResumesWithATimedWait) {
    // Static, so that the captureless waiter below can use it, and it outlives the suspended
    // routine.
    static const TimedWait wait(0.3f);
    // The fixture is passed as an argument because a coroutine copies its parameters into its
    // frame, whereas captures would stay in the lambda object.
    auto mover = [](Fixture* f) -> Routine {
        co_await NextFrame{};
        f->Mark("start");
        Tween tween =
            Tweens::LocalMove(f->t, {3, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete(f->Marker("end"));
        co_await tween.WaitForCompletion();
        f->Mark("resumed");
    };
    auto waiter = [](Fixture* f) -> Routine {
        co_await NextFrame{};
        co_await wait;
        f->Mark("timed");
    };
    host->StartRoutine(mover(this));
    host->StartRoutine(waiter(this));
    // 0.3 s is 18 advances, the first in frame 1 where the routine creates the tween; after 17 it
    // must still be short of the end.
    run.Frames(17);
    EXPECT_LT(X(), 3.0f);
    run.Step();
    EXPECT_EQ(X(), 3.0f);
    run.Frames(2);
    // Completion is reported in frame 18, but the awaiting routine resumes a frame later. A plain
    // wait of the same length, begun in the same frame, also ends in 19, so the two can be mixed.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "end@18", "resumed@19", "timed@19"}));
}

TEST_F(TweenTiming, FirstAdvanceIsTheCreationFrameUnlessCreatedAfterTheTweenPhase) {
    // Created between frames: first advance in frame 1, so 0.1 s ends in frame 6.
    Tweens::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete([this] {
        Mark("first");
        // Created by a callback inside the tween phase: first advance in the next frame.
        Tweens::LocalMove(t, {2, 0, 0}, 0.1f).OnComplete(Marker("chained"));
    });
    run.Frames(12);
    // The chained tween is born in frame 6 but first advances in 7, so its sixth advance falls in
    // frame 12, not 11.
    EXPECT_EQ(events, (std::vector<std::string>{"first@6", "chained@12"}));
    EXPECT_EQ(X(), 2.0f);
}

TEST_F(TweenTiming, DelayPostponesReadingTheStartValue) {
    Tweens::LocalMove(t, {0, 0, 0}, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear).OnComplete(Marker("end"));
    run.Frames(3);
    t.SetLocalPosition({10, 0, 0}); // moved during the delay: the tween starts from here
    run.Frames(3);                  // frame 6: the delay is over, the start value is read
    EXPECT_EQ(X(), 10.0f);
    run.Frames(3);
    // Three of six steps from 10 to 0 give 5. Had the start been read at creation, the tween would
    // run from 0 to 0.
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    run.Frames(3);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end@12"}));
}

TEST_F(TweenTiming, YoyoLegsMirrorEachOtherAndEvenLegsEndOnTheStart) {
    // The egg's pulse: 1.1 over 0.15 s OutBack, two loops in yoyo, 0.3 s in all.
    Tweens::Scale(t, 1.1f, 0.15f)
        .SetEase(Ease::OutBack)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Marker("end"));
    std::vector<float> x;
    for (int i = 0; i < 18; ++i) {
        run.Step();
        x.push_back(t.LocalScale().x);
    }
    // Each leg is nine frames, and index i holds the value after frame i + 1, so index 8 is the
    // turn.
    EXPECT_EQ(x[8], 1.1f); // frame 9: the turn
    // Compares frames at equal distance from the turn, for example frame 10 with frame 8. The
    // partner of the last frame would be frame 0, which was not recorded; the end value is checked
    // separately below.
    for (int k = 1; k < 9; ++k)
        EXPECT_NEAR(x[8 + k], x[8 - k], 1e-4f) << k;
    EXPECT_GT(*std::max_element(x.begin(), x.end()), 1.1f); // OutBack overshoots
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"end@18"}));
}

// The move goes from 1 to 4, so a result of 1 means that it ended back on its start and 4 that it
// ended on its target.
TEST_F(TweenTiming, FinalValueFollowsLoopsAndEase) {
    struct Case {
        int loops;
        LoopType type;
        Ease ease;
        // Passed on as the second argument of SetEase; the two Flash rows end on the start with 2
        // and on the target with 3.
        float swings;
        float expected;
    };
    const Case cases[] = {
        {1, LoopType::Restart, Ease::Linear, 0, 4}, {2, LoopType::Restart, Ease::Linear, 0, 4},
        {2, LoopType::Yoyo, Ease::Linear, 0, 1},    {3, LoopType::Yoyo, Ease::OutQuad, 0, 4},
        {1, LoopType::Restart, Ease::Flash, 2, 1},  {1, LoopType::Restart, Ease::Flash, 3, 4},
    };
    for (const Case& c : cases) {
        // Puts the start back to 1, since the previous case left the transform at its own final
        // value.
        t.SetLocalPosition({1, 0, 0});
        Tween tween = Tweens::LocalMove(t, {4, 0, 0}, 0.05f).SetLoops(c.loops, c.type);
        tween.SetEase(c.ease, c.swings);
        // Waits for the tween itself instead of a frame count, as the rows differ in their number
        // of loops.
        run.Until([&] { return !tween.IsActive(); });
        EXPECT_EQ(X(), c.expected) << c.loops << " loops, ease " << static_cast<int>(c.ease);
    }
}

TEST_F(TweenTiming, UnscaledTweensRunWhileGameTimeStands) {
    GameObject* other = GameObject::Create("panel");
    Tweens::LocalMove(t, {1, 0, 0}, 0.3f).OnComplete(Marker("game"));
    Tweens::Scale(other->GetTransform(), 0, 0.3f).SetUpdate(true).OnComplete(Marker("unscaled"));
    Time::SetTimeScale(0);
    // Frames still count at time scale 0, so the unscaled tween ends in frame 18 while the other
    // gets no time at all.
    run.Frames(30);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(other->GetTransform().LocalScale(), Vector3(0, 0, 0));
    Time::SetTimeScale(1);
    run.Frames(18);
    // The game-time tween needs its full 18 frames after the 30 that stood still, hence 48.
    EXPECT_EQ(events, (std::vector<std::string>{"unscaled@18", "game@48"}));
}

TEST_F(TweenTiming, PauseHoldsTheClock) {
    Tween tween = Tweens::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete(Marker("end"));
    run.Frames(3);
    tween.Pause();
    float held = X();
    run.Frames(10);
    EXPECT_EQ(X(), held);
    EXPECT_TRUE(tween.IsActive());
    // A paused tween stays active, so waiting for it to become inactive would go on until it is
    // played again.
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    run.Frames(3);
    // Three frames before the pause, ten held and three after make 16: the pause neither loses nor
    // adds tween time.
    EXPECT_EQ(events, (std::vector<std::string>{"end@16"}));
}

// --- ending ----------------------------------------------------------------------

using TweenEnding = Fixture;

TEST_F(TweenEnding, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*end)(Tween&);
        bool atEnd;
        std::vector<std::string> callbacks;
    };
    // A plain Kill runs only the kill callback. Both ways of completing run the complete callback
    // first and then kill, since a completed tween is also removed.
    const Case cases[] = {
        {"Kill()", [](Tween& tw) { tw.Kill(); }, false, {"kill@5"}},
        {"Kill(true)", [](Tween& tw) { tw.Kill(true); }, true, {"complete@5", "kill@5"}},
        {"Complete()", [](Tween& tw) { tw.Complete(); }, true, {"complete@5", "kill@5"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case restarts the frame count, so all rows can expect frame 5.
        HeadlessRunner fresh;
        GameObject* mover = GameObject::Create("m");
        events.clear();
        Tween tween = Tweens::LocalMove(mover->GetTransform(), {1, 0, 0}, 0.5f)
                          .OnComplete(Marker("complete"))
                          .OnKill(Marker("kill"));
        fresh.Frames(5);
        c.end(tween);
        c.end(tween); // a second end does nothing
        // The tween lasts 30 frames in all, so one that was still running after Kill would reach
        // the end here and fail.
        fresh.Frames(40);
        float x = mover->GetTransform().LocalPosition().x;
        EXPECT_EQ(x == 1.0f, c.atEnd) << c.name << " x=" << x;
        // The position after Kill lies between start and end: the move is not rolled back.
        EXPECT_GT(x, 0.0f) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_EQ(events, c.callbacks) << c.name;
    }
}

TEST_F(TweenEnding, CompletionCallbacksRunOnceAndTheHandleStaysSafe) {
    int completes = 0, kills = 0;
    Tween tween =
        Tweens::LocalMove(t, {1, 0, 0}, 0.05f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    run.Frames(20);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // Its slot is reused by the next tween; the old handle must not reach it.
    Tween next = Tweens::LocalMove(t, {2, 0, 0}, 1);
    // A handle whose tween has ended reads inactive and ignores calls, even with a newer tween
    // running on the same transform.
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();
    tween.Complete();
    tween.SetDelay(5);
    EXPECT_TRUE(next.IsActive());
    // The late SetDelay and Kill on the old handle must leave the newer tween's settings and life
    // untouched.
    EXPECT_EQ(next.Duration(), 1.0f);
    EXPECT_EQ(completes, 1);
    // A handle that was never bound to a tween behaves like an ended one.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenEnding, DestroyedTargetEndsSilentlyAndReleasesAwaiters) {
    float alpha = 0;
    // Losing the target is not an ordinary kill: even the OnKill callback stays silent.
    Tweens::LocalMove(t, {1, 0, 0}, 1).OnComplete(Marker("move")).OnKill(Marker("move kill"));
    // This form works on plain callbacks and has no target of its own; SetTarget ties its life to
    // the host component.
    Tween fade = Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1, 1)
                     .SetTarget(host)
                     .OnComplete(Marker("fade"));
    // The waiting routine lives on a separate object, because one on the mover would be destroyed
    // with it and could not show its release.
    GameObject* watcher = GameObject::Create("watcher");
    auto wait = [](Fixture* f, Tween tween) -> Routine {
        co_await tween.WaitForCompletion();
        f->Mark("released");
    };
    watcher->AddComponent<Host>()->StartRoutine(wait(this, fade));
    run.Frames(5);
    Destroy(go);
    run.Frames(5);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Destroy is requested after frame 5 and carried out in 6, so the awaiter goes on in 7. It
    // must be freed although the tween did not complete.
    EXPECT_EQ(events, (std::vector<std::string>{"released@7"}));
}

TEST_F(TweenEnding, StoppingTheRoutineThatStartedATweenLeavesItRunning) {
    auto body = [](Fixture* f) -> Routine {
        co_await Tweens::LocalMove(f->t, {4, 0, 0}, 0.3f).OnComplete(f->Marker("end")).WaitForCompletion();
        f->Mark("after");
    };
    host->StartRoutine(body(this));
    run.Frames(5);
    // The routine owns just the waiting, not the tween: the move still ends in frame 18, while the
    // line after the wait is not reached.
    host->StopAllRoutines();
    run.Frames(20);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end@18"}));
}

TEST_F(TweenEnding, KillTweensOfEndsOnlyThatTargetsTweens) {
    GameObject* other = GameObject::Create("other");
    Tweens::LocalMove(t, {1, 0, 0}, 1).OnKill(Marker("a"));
    Tweens::Scale(t, 2, 1).OnKill(Marker("b"));
    Tween kept = Tweens::LocalMove(other->GetTransform(), {1, 0, 0}, 1);
    run.Step();
    // Tweens are matched by the address of their target, and the result is the number ended; a
    // repeat finds none.
    EXPECT_EQ(Tweens::KillTweensOf(&t), 2);
    EXPECT_EQ(Tweens::KillTweensOf(&t), 0);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@1"}));
    // With true the matching tweens are completed, so the object lands on its end value instead of
    // staying where it is.
    EXPECT_EQ(Tweens::KillTweensOf(&other->GetTransform(), true), 1);
    EXPECT_EQ(other->GetTransform().LocalPosition().x, 1.0f);
}

TEST(TweenEngines, EachEngineStartsCleanAndOldHandlesReadInactive) {
    // Declared outside the block so that the handle outlives the engine that made it.
    Tween old;
    {
        HeadlessRunner first;
        // Endless loops rule out that the tween merely ran out before its engine closed.
        old = Tweens::LocalMove(GameObject::Create("a")->GetTransform(), {1, 0, 0}, 10).SetLoops(-1);
        first.Frames(3);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    HeadlessRunner second;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Tween fresh = Tweens::LocalMove(GameObject::Create("b")->GetTransform(), {1, 0, 0}, 10);
    EXPECT_FALSE(old.IsActive());
    // Both tweens were the first of their engine, so a handle that relied on position alone could
    // hit the new one.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// --- generic and text forms --------------------------------------------------------

using TweenForms = Fixture;

TEST_F(TweenForms, GenericFormsInterpolateEveryComponent) {
    Color color(0, 0, 0, 0);
    Vector2 anchored(10, 20);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color(1, 0.5f, 0.25f, 1), 0.1f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(10, 30), 0.1f)
        .SetEase(Ease::Linear);
    run.Frames(3);
    // After three of six steps each part is halfway: green at 0.25 of 0.5, and y at 25 between 20
    // and 30.
    EXPECT_NEAR(color.g, 0.25f, 1e-3f);
    EXPECT_NEAR(anchored.y, 25, 1e-3f);
    run.Frames(3);
    // The last step must land exactly on the end value, so no tolerance is given.
    EXPECT_EQ(color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(anchored, Vector2(10, 30));
}

TEST_F(TweenForms, TextIsTypedOverTheStartTextCharacterByCharacter) {
    // The king's line at 20 characters a second, over a bubble holding two spaces.
    std::string text = "  ";
    std::vector<std::string> shown;
    auto line = std::string("Hello");
    Tweens::Text([&] { return text; },
                 [&](const std::string& s) {
                     // Recording in the setter shows how often it is called, not just the final
                     // text.
                     text = s;
                     shown.push_back(s + "@" + std::to_string(Time::FrameCount()));
                 },
                 line, static_cast<float>(line.size()) / 20)
        .SetEase(Ease::Linear);
    run.Frames(16);
    // Five characters at 20 a second take 0.25 s, or 15 frames, one new character every third.
    // Fifteen advances give six entries, so the setter is called when the text changes rather than
    // each frame. Typed characters replace the old ones from the left, which is why "H " keeps one
    // space.
    EXPECT_EQ(shown, (std::vector<std::string>{"  @1", "H @3", "He@6", "Hel@9", "Hell@12", "Hello@15"}));

    // Multi-byte characters are never split.
    std::string word = "ab";
    // Three characters in five bytes of UTF-8, so counting bytes would cut one in half. Each takes
    // 0.03 s, or 1.8 frames, so they appear in frames 2, 4 and 6.
    Tweens::Text([&] { return word; }, [&](const std::string& s) { word = s; }, "\xC3\xA9t\xC3\xA9", 0.09f)
        .SetEase(Ease::Linear);
    run.Frames(1);
    EXPECT_EQ(word, "ab");
    run.Frames(1);
    // The first typed character takes two bytes but covers one old character, so the b stays.
    EXPECT_EQ(word, "\xC3\xA9"
                    "b");
    run.Frames(2);
    EXPECT_EQ(word, "\xC3\xA9t");
    run.Frames(2);
    EXPECT_EQ(word, "\xC3\xA9t\xC3\xA9");
}

// --- sequences -----------------------------------------------------------------------

using TweenSequence = Fixture;

TEST_F(TweenSequence, AppendJoinInsertAndCallbacksPlaceOnOneTimeline) {
    GameObject* b = GameObject::Create("b");
    Sequence seq = Tweens::NewSequence();
    // Append places a part after everything so far, Join beside the last part, and Insert at a
    // fixed time. A runs from 0 to 0.1 s, B from 0 to 0.2, the callback sits at 0.2, C runs from
    // 0.2 to 0.3, D from 0.05 to 0.15, and the interval ends at 0.4.
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete(Marker("A")))
        .Join(Tweens::Scale(b->GetTransform(), 2, 0.2f).OnComplete(Marker("B")))
        .AppendCallback(Marker("callback"))
        // Starts at 0.2 s, from where A left the transform.
        .Append(Tweens::LocalMove(t, {3, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete(Marker("C")))
        .Insert(0.05f, Tweens::LocalRotate(b->GetTransform(), 90, 0.1f).OnComplete(Marker("D")))
        .AppendInterval(0.1f);
    seq.OnComplete(Marker("sequence"));
    EXPECT_NEAR(seq.Duration(), 0.4f, 1e-6f);
    run.Frames(15);
    // Frame 15 is the middle of C. Halfway from 1 to 3 is 2, which holds only if C read its start
    // when it began, not when it was added.
    EXPECT_NEAR(X(), 2, 1e-3f);
    run.Frames(9);
    // The order follows the timeline and not the order of the calls: D is added after C but ends
    // at 0.15 s, in frame 9.
    EXPECT_EQ(events, (std::vector<std::string>{"A@6", "D@9", "B@12", "callback@12", "C@18", "sequence@24"}));
    EXPECT_EQ(X(), 3.0f);
}

TEST_F(TweenSequence, LoopsRestartFromTheRecordedStartOrPlayBackwards) {
    struct Case {
        LoopType type;
        float atTurn, atMiddleOfSecondLeg, final;
    };
    // The same turn at frame 6 reads 0 with Restart, already back at the start, and 1 with Yoyo.
    // Both pass 0.5 in the middle of the second leg, so the final value is what tells their
    // direction.
    const Case cases[] = {{LoopType::Restart, 0, 0.5f, 1}, {LoopType::Yoyo, 1, 0.5f, 0}};
    for (const Case& c : cases) {
        // The first case leaves the transform at 1, and the second must again record 0 as its
        // start.
        t.SetLocalPosition({0, 0, 0});
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.1f).SetEase(Ease::Linear));
        seq.SetLoops(2, c.type);
        run.Frames(6);
        EXPECT_NEAR(X(), c.atTurn, 1e-5f) << static_cast<int>(c.type);
        run.Frames(3);
        EXPECT_NEAR(X(), c.atMiddleOfSecondLeg, 1e-3f);
        run.Frames(3);
        EXPECT_EQ(X(), c.final);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenSequence, EndlessYoyoKeepsItsPhaseOverManyCycles) {
    GameObject* b = GameObject::Create("b");
    Tweens::LocalMove(t, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(b->GetTransform(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear));
    seq.SetLoops(-1, LoopType::Yoyo);
    // There and back takes 12 frames, so 1200 of them are whole cycles and the last 3 reach the
    // middle.
    run.Frames(1203); // 100 cycles of there and back, then 0.05 s
    // One frame moves the value by about 0.17, so a tolerance of 0.02 allows rounding but not a
    // slip of a single frame.
    EXPECT_NEAR(X(), 0.5f, 0.02f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 0.5f, 0.02f);
    run.Frames(6); // on the way back
    EXPECT_NEAR(X(), 0.5f, 0.02f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 0.5f, 0.02f);
    seq.Complete(); // the end of the leg it is in: back at the start
    EXPECT_EQ(b->GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(TweenSequence, ANestedTweenWhoseTargetDiesIsSkipped) {
    GameObject* doomed = GameObject::Create("doomed");
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(doomed->GetTransform(), {1, 0, 0}, 0.1f).OnComplete(Marker("doomed")))
        .Append(Tweens::LocalMove(t, {2, 0, 0}, 0.1f));
    seq.OnComplete(Marker("sequence"));
    run.Frames(2);
    Destroy(doomed);
    run.Frames(10);
    EXPECT_EQ(X(), 2.0f);
    // The dead part keeps its place on the timeline: the second move still starts at 0.1 s and the
    // sequence ends in frame 12. The dead tween's own callback is left out.
    EXPECT_EQ(events, (std::vector<std::string>{"sequence@12"}));
}

TEST_F(TweenSequence, KillEndsItsTweensAndLateChangesAreRefused) {
    LogCapture log;
    Tween inner = Tweens::LocalMove(t, {1, 0, 0}, 1).OnComplete(Marker("inner"));
    Sequence seq = Tweens::NewSequence();
    seq.Append(inner).OnKill(Marker("sequence kill"));
    inner.Kill(); // controlled through its sequence
    run.Frames(2);
    // Once appended, a tween no longer obeys its own handle, so the Kill above had no effect.
    EXPECT_TRUE(inner.IsActive());
    seq.AppendInterval(1);
    EXPECT_TRUE(log.Contains("A sequence cannot be changed once it has started."));
    // The refused interval is logged and leaves the length as it was.
    EXPECT_EQ(seq.Duration(), 1.0f);
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    // Long enough for the inner tween to have finished, so a missing "inner" event proves that it
    // ended with its sequence.
    run.Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"sequence kill@2"}));
}

TEST_F(TweenSequence, CompleteRunsTheRestOfTheTimeline) {
    GameObject* b = GameObject::Create("b");
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(t, {2, 0, 0}, 0.2f))
        .Append(Tweens::LocalRotate(t, -60, 0.2f).SetEase(Ease::InElastic))
        .AppendCallback(Marker("hit"))
        .Append(Tweens::Scale(b->GetTransform(), 3, 0.2f));
    run.Frames(3);
    // Called in frame 3 of 36, so one part is under way and the rest have not begun.
    seq.Complete();
    EXPECT_EQ(X(), 2.0f);
    // Exact even with an elastic ease, because a completed part is set to its end value.
    EXPECT_EQ(t.LocalRotation(), -60.0f);
    EXPECT_EQ(b->GetTransform().LocalScale(), Vector3(3, 3, 3));
    // The callback in the skipped stretch still runs, once and in the current frame.
    EXPECT_EQ(events, (std::vector<std::string>{"hit@3"}));
}

} // namespace
