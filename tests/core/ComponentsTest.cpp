// The designers' small components: sprite stepping, the bar filler, layout
// helpers, the looping text, the safe-area canvases, the button label and
// the one-line behaviours.
#include "core/BCButton.h"
#include "core/DestroyAfterSeconds.h"
#include "core/DestroyOnExit.h"
#include "core/Filler.h"
#include "core/LocateBetween.h"
#include "core/PlayMotionOnEnable.h"
#include "core/SafeArea.h"
#include "core/SceneObjectEvents.h"
#include "core/SpriteAnimator.h"
#include "core/TextLoop.h"
#include "core/UITransform.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMotionPlayer.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Brindlecap::BCHelpers::Component;
using namespace Brindlecap::BCHelpers::Component::UI;
using Brindlecap::BCHelpers::AnimationBehaviours::DestroyOnExit;
using Brindlecap::BCHelpers::AnimationBehaviours::SpriteAnimatorAnimationSelector;

namespace {

// The 16 bytes are four for each pixel of a 2 by 2 image, all at 255. Changing the size means
// changing the byte count with it.
std::shared_ptr<Sprite> Frame(const std::string& name) {
    return Sprite::FromPixels(name, std::vector<uint8_t>(16, 255), 2, 2, {0.5f, 0.5f}, 100);
}

RectTransform* CanvasRoot(const std::string& name = "Canvas") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go->GetComponent<RectTransform>();
}

class SpriteAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Rig");
        renderer = go->AddComponent<SpriteRenderer>();
        animator = go->AddComponent<Animator>();
        sprites = go->AddComponent<SpriteAnimator>();
        sprites->SetAnimator(animator);
        sprites->SetSpriteRenderer(renderer);
        // List 0 gets three sprites and list 1 gets four, so index 3 exists only in list 1 and a
        // mix-up between the lists shows in the results.
        for (int a = 0; a < 2; ++a) {
            SpriteAnimation anim;
            for (int i = 0; i < 3 + a; ++i)
                anim.sprites.push_back(Frame("a" + std::to_string(a) + "_" + std::to_string(i)));
            lists.push_back(anim);
        }
    }
    // The index of the shown sprite in list a, or -1.
    int Shown(int a = 0) const {
        // Looks the shown sprite up by equality in one list only, so -1 also comes back when the
        // renderer shows a sprite of the other list.
        for (int i = 0; i < lists[static_cast<std::size_t>(a)].Length(); ++i)
            if (renderer->Sprite() == lists[static_cast<std::size_t>(a)][i])
                return i;
        return -1;
    }

    HeadlessRunner runner;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    SpriteAnimator* sprites = nullptr;
    std::vector<SpriteAnimation> lists;
};

TEST_F(SpriteAnimatorTest, WrappingWithAnEndTriggerFiresItAndHoldsTheLastSprite) {
    lists[0].TriggerOnEnd = "Done";
    sprites->SetAnimations(lists);
    sprites->SelectAnimation(0);
    std::vector<int> shown;
    // Three steps over three sprites: the first two show 1 and 2, and the third runs past the end.
    // That step sets the index back to 0 and fires the trigger but leaves sprite 2 on screen, so
    // index and picture differ on purpose at the end.
    for (int i = 0; i < 3; ++i) {
        sprites->NextSprite();
        shown.push_back(Shown());
        if (i < 2) {
            EXPECT_FALSE(animator->IsTriggerSet("Done"));
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(animator->IsTriggerSet("Done"));
    EXPECT_EQ(sprites->Index(), 0);
}

TEST_F(SpriteAnimatorTest, WrappingWithoutATriggerHoldsTheLastSpriteOneStep) {
    sprites->SetAnimations(lists);
    sprites->SelectAnimation(0);
    std::vector<int> shown;
    // The third step wraps the index to 0 while sprite 2 stays visible. The fourth then moves on
    // to 1, so sprite 0 is not shown again when the list goes round.
    for (int i = 0; i < 5; ++i) {
        sprites->NextSprite();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 1, 2}));
}

TEST_F(SpriteAnimatorTest, PreviousFirstAndLastShowTheirSpritesOfTheSelectedList) {
    sprites->SetAnimations(lists);
    sprites->SelectAnimation(0);
    // From index 0 a step back wraps straight to sprite 2, with no held step as in the forward
    // direction.
    sprites->PreviousSprite();
    EXPECT_EQ(Shown(), 2);
    sprites->FirstSprite();
    EXPECT_EQ(Shown(), 0);
    sprites->SelectAnimation(1);
    sprites->LastSprite();
    EXPECT_EQ(Shown(1), 3);
    // New lists keep the shown sprite and start at list 0, sprite 0.
    sprites->SetAnimations(lists);
    EXPECT_EQ(Shown(1), 3);
    EXPECT_EQ(sprites->SelectedAnimation(), 0);
    EXPECT_EQ(sprites->Index(), 0);
}

TEST_F(SpriteAnimatorTest, AnimationEventsStepAndStatesSelect) {
    sprites->SetAnimations(lists);
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState idle;
    idle.Name = "Idle";
    idle.Duration = 1;
    idle.Loop = true;
    // The 0.6 seconds run below pass both events of the one-second state, taking list 0 from
    // sprite 0 to sprite 2.
    idle.Events = {{0.25f, "NextSprite"}, {0.5f, "NextSprite"}};
    idle.Transitions = {{"Hit", "Hit", false, 1}};
    // The copy keeps the duration, loop and both events of Idle. Its transitions are cleared
    // below, so the animator stays in Hit once it gets there.
    AnimatorState hit = idle;
    hit.Name = "Hit";
    hit.Transitions = {};
    controller->States = {idle, hit};
    animator->AddBehaviour<SpriteAnimatorAnimationSelector>("Idle", 0);
    // The second argument is the list that the state selects when it is entered, so Hit switches
    // the sprites to list 1.
    animator->AddBehaviour<SpriteAnimatorAnimationSelector>("Hit", 1);
    animator->SetController(controller);
    runner.Seconds(0.6f);
    EXPECT_EQ(Shown(0), 2);
    animator->SetTrigger("Hit");
    // One frame is enough to take the transition, and selecting a list shows its sprite 0 without
    // waiting for an event.
    runner.Step();
    EXPECT_EQ(sprites->SelectedAnimation(), 1);
    EXPECT_EQ(Shown(1), 0);
    // 0.3 seconds in Hit pass the event at 0.25 but not the one at 0.5, so exactly one step is
    // taken.
    runner.Seconds(0.3f);
    EXPECT_EQ(Shown(1), 1);
}

TEST_F(SpriteAnimatorTest, AnEmptyListIsLoggedNotACrash) {
    // One list that holds no sprites, which differs from having no lists. Each of the three calls
    // must log one error, hence the count of 3.
    sprites->SetAnimations({SpriteAnimation{}});
    LogCapture log;
    sprites->NextSprite();
    sprites->PreviousSprite();
    sprites->LastSprite();
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
}

TEST(Filler, FillsBetweenTheBorderWidthAndTheWholeBar) {
    HeadlessRunner runner;
    RectTransform* bar = CreateUIObject("Bar", CanvasRoot());
    bar->SetSizeDelta({500, 40});
    bar->GetGameObject().AddComponent<Image>();
    RectTransform* fillRect = CreateUIObject("Fill", bar);
    // With zero insets the fill starts as wide as the bar, so the width of 30 checked below can
    // only come from the filler.
    fillRect->SetInsets(0, 0, 0, 0);
    auto sprite = Frame("fill");
    sprite->SetBorder({10, 0, 20, 0}); // 30 units at 100 pixels per unit
    fillRect->GetGameObject().AddComponent<Image>()->SetSprite(sprite);
    auto* filler = bar->GetGameObject().AddComponent<Filler>(); // finds both images
    // Adding the component already empties the bar. Empty means the left and right borders
    // together, 10 + 20 = 30, and not zero.
    EXPECT_FLOAT_EQ(fillRect->Size().x, 30);
    struct Case {
        float value, width;
    };
    // The value maps linearly onto 30 to 500, so 0.5 gives 30 + 0.5 * 470 = 265. Values above 1 or
    // below 0 are clamped, which is why 2 and -1 give the same widths as 1 and 0.
    for (Case c : {Case{1, 500}, Case{2, 500}, Case{0, 30}, Case{-1, 30}, Case{0.5f, 265}}) {
        filler->Set(c.value);
        EXPECT_FLOAT_EQ(fillRect->Size().x, c.width) << "Set(" << c.value << ")";
    }
    filler->Full();
    EXPECT_FLOAT_EQ(fillRect->Size().x, 500);
    filler->Empty();
    EXPECT_FLOAT_EQ(fillRect->Size().x, 30);
}

TEST(LocateBetween, SitsHalfwayOrWarnsWithoutItsContainers) {
    HeadlessRunner runner;
    RectTransform* root = CanvasRoot();
    RectTransform* upper = CreateUIObject("Upper", root);
    upper->SetAnchoredPosition({10, 400});
    RectTransform* lower = CreateUIObject("Lower", root);
    lower->SetAnchoredPosition({-30, -100});
    RectTransform* middle = CreateUIObject("Middle", root);
    middle->SetAnchoredPosition({7, 0});
    auto* between = middle->GetGameObject().AddComponent<LocateBetween>();
    between->UpperContainer = upper;
    between->LowerContainer = lower;
    RectTransform* lost = CreateUIObject("Lost", root);
    lost->SetAnchoredPosition({1, 2});
    // Only the upper container is set, so this object must keep its position and cause the
    // warning, while the fully wired one still moves in the same frame.
    lost->GetGameObject().AddComponent<LocateBetween>()->UpperContainer = upper;
    LogCapture log;
    runner.Step();
    // Only y is placed: (400 - 100) / 2 = 150. The x of 7 is kept, although the containers sit at
    // 10 and -30.
    EXPECT_EQ(middle->AnchoredPosition(), Vector2(7, 150));
    EXPECT_EQ(lost->AnchoredPosition(), Vector2(1, 2));
    EXPECT_TRUE(log.Contains("One or more containers are not assigned."));
}

TEST(TextLoop, ShowsEachPhraseForItsDurationInTurn) {
    HeadlessRunner runner; // 1/60 s frames
    RectTransform* label = CreateUIObject("Label", CanvasRoot());
    auto* text = label->GetGameObject().AddComponent<Text>();
    auto* loop = label->GetGameObject().AddComponent<TextLoop>();
    loop->SetPrefix("Loading");
    loop->SetPostfix("!");
    loop->SetTexts({".", "..", "..."});
    std::vector<std::string> seen;
    // Four seconds of frames, long enough to see the three phrases and then the first again. No
    // duration is set, so the expected list relies on the component's default.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        runner.Step();
        // Only a change of text is recorded, so a phrase that stays up for many frames appears
        // once in the list.
        if (seen.empty() || seen.back() != text->GetText())
            seen.push_back(text->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.!", "Loading..!", "Loading...!", "Loading.!"}));
    // A paused game holds the phrase.
    Time::SetTimeScale(0);
    // Two seconds' worth of frames pass, but at time scale 0 no game time does, so the phrase must
    // not move on.
    runner.Frames(120);
    EXPECT_EQ(text->GetText(), "Loading.!");
    // The scale is set through a static call and does not belong to this test's objects, so it is
    // put back at the end.
    Time::SetTimeScale(1);
}

TEST(UITransform, ChangesOneComponentAndKeepsTheRest) {
    HeadlessRunner runner;
    RectTransform* rect = CreateUIObject("Box", CanvasRoot());
    rect->SetSizeDelta({100, 50});
    auto* shortcut = rect->GetGameObject().AddComponent<UITransform>();
    shortcut->ChangeWidth(300);
    EXPECT_EQ(rect->SizeDelta(), Vector2(300, 50));
    shortcut->ChangeHeight(20);
    EXPECT_EQ(rect->SizeDelta(), Vector2(300, 20));
    rect->GetTransform().SetPosition({1, 2, 3});
    shortcut->ChangePositionY(9);
    EXPECT_EQ(rect->GetTransform().Position(), Vector3(1, 9, 3));
    // The empty middle argument leaves y alone, so the 9 set just above survives while x and z
    // change.
    shortcut->ChangePosition(4, {}, 6);
    EXPECT_EQ(rect->GetTransform().Position(), Vector3(4, 9, 6));
}

class SafeAreaTest : public ::testing::Test {
protected:
    // Size and safe area are static screen state that outlives the fixture. Without this reset a
    // later test would start with the last notch and resolution set here.
    void TearDown() override {
        Screen::ResetSafeArea();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    // A canvas with its "SafeArea" child, built at once as a scene would.
    SafeArea* Make(const std::string& name, RectTransform** content) {
        CreationBatch batch;
        RectTransform* root = CanvasRoot(name);
        *content = CreateUIObject("SafeArea", root);
        return root->GetGameObject().AddComponent<SafeArea>();
    }
    HeadlessRunner runner;
};

TEST_F(SafeAreaTest, TheFirstPollsBothFollowAndTheNextTakesOver) {
    Screen::SetSafeArea({0, 100, 1080, 1720});
    RectTransform *firstContent = nullptr, *secondContent = nullptr;
    SafeArea* first = Make("First", &firstContent);
    SafeArea* second = Make("Second", &secondContent);
    ASSERT_EQ(SafeArea::SafeAreas(), (std::vector<SafeArea*>{first, second}));
    // Anchors are the area's edges divided by the screen height of 1920. The area starts at y 100
    // and is 1720 high, so its bottom is 100 / 1920 and its top is 1820 / 1920.
    EXPECT_FLOAT_EQ(firstContent->AnchorMin().y, 100.0f / 1920);
    EXPECT_FLOAT_EQ(secondContent->AnchorMax().y, 1820.0f / 1920);
    int changes = 0;
    SafeArea::OnResolutionOrOrientationChanged().Add([&] { ++changes; });

    // A new notch re-anchors both in the same frame.
    Screen::SetSafeArea({0, 0, 1080, 1800});
    runner.Step();
    EXPECT_FLOAT_EQ(firstContent->AnchorMin().y, 0);
    EXPECT_FLOAT_EQ(secondContent->AnchorMax().y, 1800.0f / 1920);
    // A changed safe area alone moves the anchors but raises no event; only a change of screen
    // size or orientation counts.
    EXPECT_EQ(changes, 0);

    // A new resolution is one notice, from the one poller.
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0, 0, 1080, 2400});
    // Two areas are alive and three frames pass, yet one resize must give one notice. A second
    // poller or a size not remembered would raise the count.
    runner.Frames(3);
    EXPECT_EQ(changes, 1);

    // The first area is the one that polls, so its removal must hand that job to the second. The
    // frame stepped next lets the destruction take effect before the list is read.
    Destroy(&first->GetGameObject());
    runner.Step();
    ASSERT_EQ(SafeArea::SafeAreas(), (std::vector<SafeArea*>{second}));
    Screen::SetSafeArea({50, 0, 980, 2400});
    runner.Step();
    EXPECT_FLOAT_EQ(secondContent->AnchorMin().x, 50.0f / 1080);
    Screen::SetSize(1080, 1920);
    runner.Step();
    // The count rises by one only for the resize back to 1080 by 1920. The narrower safe area set
    // before it moved the anchors without a notice.
    EXPECT_EQ(changes, 2);
}

TEST_F(SafeAreaTest, ACanvasWithoutItsChildIsLeftAlone) {
    RectTransform* root = CanvasRoot("Bare");
    RectTransform* other = CreateUIObject("Content", root);
    auto* area = root->GetGameObject().AddComponent<SafeArea>();
    EXPECT_EQ(area->SafeAreaTransform(), nullptr);
    Screen::SetSafeArea({0, 100, 1080, 1720});
    runner.Step();
    // The child is not called "SafeArea", so the component finds nothing to drive and the child
    // keeps the centred anchors it was created with.
    EXPECT_EQ(other->AnchorMin(), Vector2(0.5f, 0.5f));
}

TEST(BCButton, TheLabelFollowsTheEnabledState) {
    HeadlessRunner runner;
    RectTransform* rect = CreateUIObject("Button", CanvasRoot());
    rect->GetGameObject().AddComponent<Image>();
    auto* button =
        rect->GetGameObject().AddComponent<Brindlecap::BCHelpers::Component::UI::BCButton::BCButton>();
    auto* label = CreateUIObject("Label", rect)->GetGameObject().AddComponent<Text>();
    button->SetButtonText(label);
    button->SetDisabledColor({0.5f, 0.5f, 0.5f, 0.5f});
    button->SetInteractable(false);
    EXPECT_FALSE(button->Interactable());
    // The label takes the disabled colour inside the SetInteractable call; no frame is stepped in
    // between.
    EXPECT_EQ(label->Color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    button->SetInteractable(true);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(label->Color(), Color::White());
}

TEST(DestroyAfterSeconds, DestroysAfterItsGameTimeEvenWhenDeactivated) {
    HeadlessRunner runner;
    GameObject* go = GameObject::Create("Puff");
    go->AddComponent<DestroyAfterSeconds>()->SetDuration(0.5f);
    Ref<GameObject> ref(go);
    runner.Step();
    // Deactivating must not stop the countdown. One frame plus 0.4 seconds is about 0.42, still
    // below 0.5; the further 0.15 brings it to about 0.57, past the limit.
    go->SetActive(false);
    runner.Seconds(0.4f);
    EXPECT_TRUE(ref);
    runner.Seconds(0.15f);
    EXPECT_FALSE(ref);
}

TEST(SceneObjectEvents, RunsItsActionsOnceInOrderAtStart) {
    HeadlessRunner runner;
    auto* events = GameObject::Create("Events")->AddComponent<SceneObjectEvents>();
    std::vector<int> order;
    events->OnStart().Add([&] { order.push_back(1); });
    events->OnStart().Add([&] { order.push_back(2); });
    // Several frames run so that an action repeated on every frame would show up as extra entries.
    runner.Frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(DestroyOnExit, LeavingTheStateDestroysTheObject) {
    HeadlessRunner runner;
    GameObject* go = GameObject::Create("Burst");
    auto* animator = go->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState burst;
    burst.Name = "Burst";
    burst.Duration = 0.2f;
    // No trigger is set in this test; the state is left when its time runs out. At 0.1 seconds it
    // is still in Burst, and by 0.3 the 0.2 second state has ended and the move to Gone destroys
    // the object.
    burst.Transitions = {{"Gone", "", true, 1}};
    AnimatorState gone;
    gone.Name = "Gone";
    controller->States = {burst, gone};
    animator->AddBehaviour<DestroyOnExit>("Burst");
    animator->SetController(controller);
    Ref<GameObject> ref(go);
    runner.Seconds(0.1f);
    EXPECT_TRUE(ref);
    runner.Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST(PlayMotionOnEnable, EveryEnableStartsTheMotionOver) {
    HeadlessRunner runner;
    RectTransform* panel = nullptr;
    UIMotionPlayer* motion = nullptr;
    {
        CreationBatch batch; // wired before its first enable, as in a scene
        panel = CreateUIObject("Panel", CanvasRoot());
        panel->SetAnchoredPosition({0, 100});
        motion = panel->GetGameObject().AddComponent<UIMotionPlayer>();
        // The start values are relative to the resting pose: an offset of -300 from y 100 begins
        // the motion at -200.
        motion->SetMotion({.FromOffset = {0, -300}, .FromScale = 0.5f, .FromAlpha = 0, .Duration = 0.3f});
        panel->GetGameObject().AddComponent<PlayMotionOnEnable>()->SetMotionPlayer(motion);
    }
    runner.Step();
    EXPECT_TRUE(motion->IsPlaying());
    runner.Seconds(0.4f);
    EXPECT_FALSE(motion->IsPlaying());
    // After 0.4 seconds the 0.3 second motion is over and must have ended exactly on the resting
    // position and full scale.
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, 100));
    EXPECT_EQ(panel->GetTransform().LocalScale(), Vector3::One());

    panel->GetGameObject().SetActive(false);
    panel->GetGameObject().SetActive(true);
    // No frame runs between the enable and this check, so the start pose must be applied during
    // SetActive itself, or the panel would flash at its resting place.
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, -200));
    EXPECT_FLOAT_EQ(panel->GetGameObject().GetComponent<CanvasGroup>()->Alpha(), 0);
    runner.Seconds(0.4f);
    // The second run ends at 100 again. Had the resting position been read from a displaced panel,
    // repeated enables would make it drift.
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, 100));
    EXPECT_FLOAT_EQ(panel->GetGameObject().GetComponent<CanvasGroup>()->Alpha(), 1);
}

} // namespace
