// Pop-ups shown, hidden and waited on, and the yes/no question with its
// answer handed back through a BoolRef.
#include "core/BaseAskPopUp.h"
#include "core/BasePopUp.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Brindlecap::BCHelpers::Base::UI::PopUp;
using Brindlecap::BCHelpers::BoolRef;

namespace {

class Notice : public BasePopUp {
public:
    int shows = 0;

protected:
    void OnShow() override { ++shows; }
};

class Question : public BaseAskPopUp {
public:
    int shows = 0, hides = 0;
    // Yes, No and Back let a test call the inherited answer methods as a button would.
    void Yes() { Answer(true); }
    void No() { Answer(false); }
    void Back() { Cancel(); }

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

// Runs the routines it is given.
struct Asker : Component {};

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override { asker = GameObject::Create("Asker")->AddComponent<Asker>(); }
    // A member, so the engine exists by the time SetUp creates the asker.
    HeadlessRunner runner;
    Asker* asker = nullptr;
};

TEST_F(PopUpTest, ShowActivatesAndEndsAFrameLaterWaitEndsWhenHidden) {
    GameObject* go = GameObject::Create("Notice");
    auto* notice = go->AddComponent<Notice>();
    // Hidden first, so that the activation by Show can be seen.
    go->SetActive(false);
    RoutineHandle show = asker->StartRoutine(notice->Show());
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(notice->shows, 1);
    // Activation and OnShow come inside the start call, but the routine itself lasts one frame
    // more.
    EXPECT_TRUE(show.IsRunning());
    runner.Step();
    EXPECT_FALSE(show.IsRunning());

    RoutineHandle wait = asker->StartRoutine(notice->Wait());
    runner.Frames(3);
    EXPECT_TRUE(wait.IsRunning());
    notice->Hide();
    EXPECT_FALSE(go->ActiveSelf());
    // Hiding takes effect at once, while the waiting routine notices it when it is next resumed.
    runner.Step();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(PopUpTest, WaitOnAPopUpUnderAnInactiveParentEndsAtOnce) {
    GameObject* parent = GameObject::Create("Panel");
    auto* notice = GameObject::Create("Notice", &parent->GetTransform())->AddComponent<Notice>();
    // The pop-up's own active flag stays true here, so Wait has to judge by the whole hierarchy;
    // going by the flag alone it would wait for a Hide that does not come.
    parent->SetActive(false);
    RoutineHandle wait = asker->StartRoutine(notice->Wait());
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(PopUpTest, HideOfAPopUpBeingDestroyedDoesNothing) {
    GameObject* go = GameObject::Create("Notice");
    auto* notice = go->AddComponent<Notice>();
    RoutineHandle wait = asker->StartRoutine(notice->Wait());
    Destroy(go);
    notice->Hide();
    // Destruction waits for a step, so the object can still be read, and its untouched flag shows
    // that Hide did nothing.
    EXPECT_TRUE(go->ActiveSelf());
    // One step lets the object go, and the second gives the wait a chance to look again
    // afterwards.
    runner.Step();
    runner.Step();
    EXPECT_FALSE(wait.IsRunning()); // a destroyed pop-up is no longer waited on
}

struct AskCase {
    const char* name;
    void (*act)(Question&);
    bool expected;
};

class AskTest : public PopUpTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskTest, TheAnswerReachesTheAsker) {
    GameObject* go = GameObject::Create("Question");
    auto* question = go->AddComponent<Question>();
    go->SetActive(false);
    BoolRef answer;
    // Starts as the opposite of the expected answer, so a value that is not written fails the
    // test.
    answer.value = !GetParam().expected;
    // The answer is written after this call returns, so the BoolRef has to outlive the routine.
    RoutineHandle ask = asker->StartRoutine(question->Ask(answer));
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(question->shows, 1);
    runner.Frames(2);
    EXPECT_TRUE(ask.IsRunning());
    GetParam().act(*question);
    runner.Step();
    EXPECT_FALSE(ask.IsRunning());
    EXPECT_FALSE(go->ActiveSelf());
    // Also holds for the case that answers twice before the step: the pop-up is hidden once.
    EXPECT_EQ(question->hides, 1);
    EXPECT_EQ(answer.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, AskTest,
                         ::testing::Values(AskCase{"Yes", [](Question& q) { q.Yes(); }, true},
                                           AskCase{"No", [](Question& q) { q.No(); }, false},
                                           AskCase{"Cancel", [](Question& q) { q.Back(); }, false},
                                           AskCase{"YesThenCancel",
                                                   [](Question& q) {
                                                       // Both calls come before the asker is resumed, so
                                                       // the later cancel replaces the yes and the result
                                                       // is false.
                                                       q.Yes();
                                                       q.Back();
                                                   },
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, AQuestionAskedTwiceEndsBothWithTheNextAnswerAndForgetsTheOldOne) {
    auto* question = GameObject::Create("Question")->AddComponent<Question>();
    BoolRef first, second;
    asker->StartRoutine(question->Ask(first));
    question->Yes();
    runner.Step();
    EXPECT_TRUE(first.value);
    // A new question starts unanswered, though the last answer was yes.
    RoutineHandle b = asker->StartRoutine(question->Ask(first));
    // Asked while b is still waiting: both routines share one pop-up and one answer.
    RoutineHandle c = asker->StartRoutine(question->Ask(second));
    // A yes left over from the first round would have ended both by now.
    runner.Frames(2);
    EXPECT_TRUE(b.IsRunning());
    question->No();
    runner.Step();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    // This held true after the first round, so false proves that the new answer was written over
    // it.
    EXPECT_FALSE(first.value);
    EXPECT_FALSE(second.value);
}

} // namespace
