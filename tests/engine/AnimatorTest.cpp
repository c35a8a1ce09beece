/*
 * Steps hand-built animation controllers frame by frame and checks which state is current, which
 * callbacks ran and what pose resulted. Small builders make states, transitions and tracks, and
 * Indicator() joins them into the machine that the Animators fixture installs for its tests.
 * Callbacks append to lists, so the order of calls is checked as well as their number. A trigger
 * is set first and a frame stepped before its effect is checked, while Play is checked without a
 * step.
 */
#include "engine/render/Animator.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/render/SpriteRenderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records what a state's behaviour is told, and can act from inside the call.
struct Recorder : StateMachineBehaviour {
    // Borrowed, not owned. Several recorders can share one list, which then shows their calls in
    // the order they happened.
    std::vector<std::string>* log;
    // Empty unless a test fills it in through the pointer that AddBehaviour returns.
    std::function<void(Animator&)> onExit;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void OnStateEnter(Animator&, const std::string& s) override { log->push_back("enter " + s); }
    void OnStateExit(Animator& a, const std::string& s) override {
        // Logged before the callback runs, so calls that the callback itself causes come after
        // this entry.
        log->push_back("exit " + s);
        if (onExit)
            onExit(a);
    }
};

// Builders for authored pieces (as a content record would give them).
AnimatorState State(std::string name, float duration, bool loop = false) {
    AnimatorState s;
    s.Name = std::move(name);
    s.Duration = duration;
    s.Loop = loop;
    return s;
}
// Names a trigger and leaves HasExitTime at its default; AtEnd does the reverse and needs no
// trigger.
AnimatorTransition OnTrigger(std::string to, std::string trigger) {
    AnimatorTransition t;
    t.To = std::move(to);
    t.Trigger = std::move(trigger);
    return t;
}
AnimatorTransition AtEnd(std::string to) {
    AnimatorTransition t;
    t.To = std::move(to);
    t.HasExitTime = true;
    return t;
}
// Fills in the vector only and ColorKey the colour only, so the kind of key has to suit the
// property of its track.
AnimationTrack::Key ValueKey(float time, Vector3 value) {
    AnimationTrack::Key k;
    k.Time = time;
    k.Value = value;
    return k;
}
AnimationTrack::Key ColorKey(float time, Color color) {
    AnimationTrack::Key k;
    k.Time = time;
    k.Color = color;
    return k;
}
AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationTrack::Key> keys) {
    AnimationTrack t;
    t.Path = std::move(path);
    t.Property = property;
    t.Keys = std::move(keys);
    return t;
}

// An indicator-like machine: Idle until a trigger, a one-shot effect state,
// then back to Idle by exit time.
std::shared_ptr<AnimatorController> Indicator() {
    // Idle leads only to MoveUpAndFadeOut; ScaleUpAndFadeIn is reached through the any-state
    // transition alone. The position track climbs from 0 to 1 in 0.5 s, so y is twice the state's
    // time, which the pose test counts on.
    auto c = std::make_shared<AnimatorController>();
    AnimatorState idle = State("Idle", 1, true);
    idle.Transitions = {OnTrigger("MoveUpAndFadeOut", "MoveUpAndFadeOut")};
    AnimatorState move = State("MoveUpAndFadeOut", 0.5f);
    move.Tracks = {
        Track("", AnimatedProperty::LocalPosition, {ValueKey(0, {0, 0, 0}), ValueKey(0.5f, {0, 1, 0})})};
    move.Transitions = {AtEnd("Idle")};
    AnimatorState scale = State("ScaleUpAndFadeIn", 0.5f);
    scale.Transitions = {AtEnd("Idle")};
    c->States = {idle, move, scale};
    c->AnyStateTransitions = {OnTrigger("ScaleUpAndFadeIn", "ScaleUpAndFadeIn")};
    return c;
}

struct Animators : ::testing::Test {
    HeadlessRunner run{1}; // 1/60 s frames
    GameObject* go = GameObject::Create("indicator");
    Animator* animator = go->AddComponent<Animator>();
    std::vector<std::string> log;
    std::vector<std::string> exits;

    void SetUp() override {
        animator->SetController(Indicator());
        // Attached after the controller is set, so the list holds only the states left during the
        // test itself.
        animator->OnStateExit.Add([this](const std::string& s) { exits.push_back(s); });
    }
};

TEST_F(Animators, StartsInTheDefaultStateAndATriggerMovesItOn) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    run.Frames(10);
    EXPECT_EQ(animator->CurrentState(), "Idle"); // a looping state without a trigger stays

    animator->SetTrigger("MoveUpAndFadeOut");
    run.Step();
    EXPECT_EQ(animator->CurrentState(), "MoveUpAndFadeOut");
    EXPECT_FALSE(animator->IsTriggerSet("MoveUpAndFadeOut")); // consumed
    EXPECT_EQ(exits, (std::vector<std::string>{"Idle"}));
    // Five frames are about 0.08 s, well inside the 0.5 s effect, so no second exit is due yet.
    run.Frames(5);
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(Animators, ExitNotificationFiresOnceWithTheLeftStateAtItsExitTime) {
    animator->AddBehaviour<Recorder>("MoveUpAndFadeOut", &log);
    animator->SetTrigger("MoveUpAndFadeOut");
    run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter MoveUpAndFadeOut"}));
    // 0.5 s at 1/60 s frames: the state's clock passes 0.5 on the 30th frame after entry.
    run.Frames(29);
    EXPECT_EQ(animator->CurrentState(), "MoveUpAndFadeOut");
    run.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(log, (std::vector<std::string>{"enter MoveUpAndFadeOut", "exit MoveUpAndFadeOut"}));
    EXPECT_EQ(exits, (std::vector<std::string>{"Idle", "MoveUpAndFadeOut"}));
    // A further second lets Idle pass its end and loop, and the effect's behaviour must hear
    // nothing more.
    run.Frames(60);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Animators, TriggersWithoutATransitionWaitAndCanBeReset) {
    animator->SetTrigger("ScaleUpAndFadeIn");
    // Withdrawn before a frame could act on it, so the any-state transition does not fire.
    animator->ResetTrigger("ScaleUpAndFadeIn");
    run.Frames(3);
    EXPECT_EQ(animator->CurrentState(), "Idle");

    // Any-state transitions work from whichever state.
    animator->SetTrigger("MoveUpAndFadeOut");
    run.Step();
    // MoveUpAndFadeOut has no transition of its own for this trigger, so only the any-state list
    // can take it.
    animator->SetTrigger("ScaleUpAndFadeIn");
    run.Step();
    EXPECT_EQ(animator->CurrentState(), "ScaleUpAndFadeIn");

    animator->SetTrigger("Unknown");
    // A full second outlasts the 0.5 s effect, which brings Idle back. No transition asks for the
    // unknown trigger, so nothing consumes it and it stays set.
    run.Frames(60);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Unknown"));
}

TEST_F(Animators, KeyedPropertiesFollowTheStateTime) {
    animator->SetTrigger("MoveUpAndFadeOut");
    run.Step(); // entered: first pose at 0
    EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, 0);
    run.Frames(15); // a quarter of a second later: half way
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
    animator->SetSpeed(2); // the rest at double speed: 0.125 s
    // Seven frames at double speed add 14/60 s of state time, about 0.233 s, and so about 0.467 to
    // y. An eighth would carry the state past 0.5 s and end it.
    run.Frames(7);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 0.5f + 2 * 14 / 60.0f, 1e-4f);
}

TEST_F(Animators, ExitCallbacksMayDisableOrRedirectTheAnimator) {
    // Returning the object to its pool inside the exit call: the object goes
    // inactive and the interrupted transition is dropped.
    auto* pool = animator->AddBehaviour<Recorder>("MoveUpAndFadeOut", &log);
    pool->onExit = [this](Animator&) { go->SetActive(false); };
    animator->AddBehaviour<Recorder>("Idle", &log);
    animator->SetTrigger("MoveUpAndFadeOut");
    // Long enough for the effect to run out. Its exit call deactivates the object, so the log has
    // no "enter Idle" after the last exit.
    run.Seconds(1);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(log,
              (std::vector<std::string>{"exit Idle", "enter MoveUpAndFadeOut", "exit MoveUpAndFadeOut"}));
    EXPECT_EQ(animator->CurrentState(), "");

    // Taken out again: it starts over in the default state.
    log.clear();
    // The default state is entered inside this call; no frame is stepped before the checks.
    go->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle"}));

    // Playing another state from the exit call wins over the transition.
    pool->onExit = [](Animator& a) { a.Play("ScaleUpAndFadeIn"); };
    animator->SetTrigger("MoveUpAndFadeOut");
    // The effect takes 0.5 s of this and the rest falls within the 0.5 s of ScaleUpAndFadeIn, so
    // that state is still current. Had the transition won, it would be Idle.
    run.Seconds(0.6f);
    EXPECT_EQ(animator->CurrentState(), "ScaleUpAndFadeIn");
}

TEST_F(Animators, PlayReentersAndUnknownStatesWarn) {
    animator->AddBehaviour<Recorder>("Idle", &log);
    // Playing the current state is a full exit and entry, not a no-op. The second argument is the
    // normalized time to start from, and it reads back unchanged as no frame has passed.
    animator->Play("Idle", 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"exit Idle", "enter Idle"}));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);

    // Created only now, so the single line it holds comes from the unknown name. The current state
    // is left as it was.
    LogCapture capture;
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentState(), "Idle");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
}

TEST(AnimatorEvents, LoopingStatesRaiseTheirEventsEveryLoop) {
    HeadlessRunner run{1};
    auto c = std::make_shared<AnimatorController>();
    AnimatorState walk = State("Walk", 0.5f, true);
    walk.Events = {{0, "FirstSprite"}, {0.25f, "NextSprite"}};
    c->States = {walk};
    GameObject* go = GameObject::Create("walker");
    auto* animator = go->AddComponent<Animator>();
    std::vector<std::string> events;
    // Attached before the controller, so an event at time 0 is not missed when the state is first
    // entered.
    animator->OnAnimationEvent.Add([&](const std::string& e) { events.push_back(e); });
    animator->SetController(c);
    // At 59/60 s the events due at 0, 0.25, 0.5 and 0.75 s have been raised; one more frame would
    // reach 1 s, where a third loop begins.
    run.Frames(59); // just short of 1 s: two loops
    EXPECT_EQ(events, (std::vector<std::string>{"FirstSprite", "NextSprite", "FirstSprite", "NextSprite"}));
}

TEST(AnimatorTracks, ChildTracksColoursAndLoops) {
    HeadlessRunner run{1};
    GameObject* hand = GameObject::Create("hand");
    GameObject* sprite = GameObject::Create("Sprite", &hand->GetTransform());
    auto* renderer = sprite->AddComponent<SpriteRenderer>();
    auto c = std::make_shared<AnimatorController>();
    AnimatorState tap = State("Tap", 1, true);
    // Two tracks reach the child by its name. The third names an object that does not exist and
    // must not keep the others from working.
    tap.Tracks = {Track("Sprite", AnimatedProperty::Color,
                        {ColorKey(0, Color(1, 1, 1, 1)), ColorKey(1, Color(1, 1, 1, 0))}),
                  Track("Sprite", AnimatedProperty::LocalRotation, {ValueKey(0.5f, {30, 0, 0})}),
                  Track("Missing", AnimatedProperty::LocalScale, {ValueKey(0, {})})};
    c->States = {tap};
    hand->AddComponent<Animator>()->SetController(c);
    // The pose is there before any frame is stepped, and the key at 0.5 s already applies at time
    // 0. A rotation takes its angle from x.
    EXPECT_FLOAT_EQ(sprite->GetTransform().LocalRotation(), 30); // a single key holds
    // 45 frames are 0.75 s of a fade from 1 to 0 over one second, which leaves an alpha of 0.25.
    run.Frames(45);
    EXPECT_NEAR(renderer->Color().a, 0.25f, 1e-4f);
    run.Frames(30); // wrapped into the second loop: 0.25 s in
    EXPECT_NEAR(renderer->Color().a, 0.75f, 1e-3f);
}

TEST(AnimatorRecord, ReadsAControllerAndChecksItsStates) {
    auto doc = RecordDocument::Parse(R"({
        "DefaultState": "Idle",
        "States": [
            {"Name": "Idle", "Loop": true,
             "Transitions": [{"To": "Pop", "Trigger": "Pop"}]},
            {"Name": "Pop", "Duration": 0.3,
             "Tracks": [{"Property": "LocalScale", "Keys": [
                 {"Time": 0, "Value": {"x": 1, "y": 1, "z": 1}},
                 {"Time": 0.3, "Value": {"x": 1.2, "y": 1.2, "z": 1}}]},
                {"Property": "LocalRotation", "Keys": [{"Time": 0, "Value": 15}]}],
             "Events": [{"Time": 0.1, "Name": "Sound"}],
             "Transitions": [{"To": "Idle"}]}
        ]
    })",
                                     "pop.json");
    auto c = doc.Root().As<AnimatorController>();
    ASSERT_EQ(c.States.size(), 2u);
    const AnimatorState* pop = c.Find("Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_FLOAT_EQ(pop->Tracks[0].Keys[1].Value.x, 1.2f);
    // A plain number in the record lands in x, where a rotation is read from.
    EXPECT_FLOAT_EQ(pop->Tracks[1].Keys[0].Value.x, 15);
    EXPECT_TRUE(pop->Transitions[0].HasExitTime); // no trigger: leaves at its end
    // Idle's transition names a trigger, so it does not also get an exit time.
    EXPECT_FALSE(c.States[0].Transitions[0].HasExitTime);

    auto broken =
        RecordDocument::Parse(R"({"States": [{"Name": "A", "Transitions": [{"To": "B"}]}]})", "x.json");
    // Only the conversion is expected to throw: the text itself is valid JSON, but state A leads
    // to a state B that the record does not have.
    EXPECT_THROW(broken.Root().As<AnimatorController>(), ContentError);
}

} // namespace
