/*
 * Checks how the world area seen by the camera drives the objects fitted to the screen. The
 * visible height is twice the orthographic size and the width follows from the pixel aspect;
 * ScreenManager works both out when asked and raises events when they change, and the fitting
 * components place or scale themselves by them. A test sets the pixel size, steps the engine so
 * that the change is noticed, and then reads the transforms. The pixel size is static state, so it
 * is put back after a test.
 */
#include "core/ScreenManager.h"

#include "core/FitScaleToScreen.h"
#include "core/FitSizeToScreen.h"
#include "core/PositionByScreen.h"
#include "core/ValueByScreenRatio.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Brindlecap::BCScreenManager;

namespace {

// A portrait 1080 x 1920 screen, a camera of size 5 at the origin and the
// scene's screen manager.
class ScreenFittingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
        manager->SetMainCamera(camera);
    }
    void TearDown() override {
        // Size and aspect limit live outside the runner, so values set here would reach the next
        // test.
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetMaxAspect(0);
    }

    HeadlessRunner runner;
    Camera* camera = nullptr;
    ScreenManager* manager = nullptr;
};

TEST_F(ScreenFittingTest, APortraitScreenOfSizeFiveShowsTenByFivePointSixTwoFive) {
    EXPECT_FLOAT_EQ(ScreenManager::WorldHeight(), 10);
    // 10 * 1080 / 1920 = 5.625.
    EXPECT_FLOAT_EQ(ScreenManager::WorldWidth(), 5.625f);
    // Ratios run from 0 to 1 from the lower left corner, so this is the middle of the bottom edge.
    // The result lies at z 0, not at the camera's depth of -10.
    const Vector3 bottom = ScreenManager::GetScreenWorldPosition({0.5f, 0});
    EXPECT_NEAR(bottom.x, 0, 1e-5);
    EXPECT_NEAR(bottom.y, -5, 1e-5);
    EXPECT_EQ(bottom.z, 0);
    // The second argument is an offset in world units: the top right corner (2.8125, 5) moves to
    // (3.3125, 4).
    const Vector3 corner = ScreenManager::GetScreenWorldPosition({1, 1}, {0.5f, -1});
    EXPECT_NEAR(corner.x, 5.625f / 2 + 0.5f, 1e-5);
    EXPECT_NEAR(corner.y, 4, 1e-5);
    EXPECT_FLOAT_EQ(ScreenManager::ReferenceRatio(), 9.6f);
}

TEST_F(ScreenFittingTest, TheWorldSizeFollowsTheCameraItIsAskedAfresh) {
    int orthographicChanges = 0;
    std::vector<float> heights;
    manager->OnOrthographicSizeChange.Add([&] { ++orthographicChanges; });
    manager->OnScreenWorldSizeChange.Add([&](float, float h) { heights.push_back(h); });
    // No step follows: the camera size and both events change inside the call. The new size of 6
    // equals 0.625 times the reference ratio 9.6, and the height is twice that.
    ScreenManager::HandleScreenRatio(0.625f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6);
    EXPECT_FLOAT_EQ(ScreenManager::WorldHeight(), 12);
    EXPECT_EQ(orthographicChanges, 1);
    // The fitted objects hear of the new world size too.
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_FLOAT_EQ(heights[0], 12);
}

TEST_F(ScreenFittingTest, ASizeChangeRaisesEachEventOnceAfterTheUpdates) {
    std::vector<Vector2Int> sizes;
    std::vector<std::pair<float, float>> worlds;
    manager->OnScreenSizeChange.Add([&](Vector2Int s) { sizes.push_back(s); });
    manager->OnScreenWorldSizeChange.Add([&](float w, float h) { worlds.push_back({w, h}); });
    runner.Step(); // the start-up reports the first size
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], Vector2Int(1080, 1920));
    // Frames without a change raise nothing.
    runner.Frames(3);
    EXPECT_EQ(sizes.size(), 1u);

    // Setting the size raises no event by itself; the manager finds the difference during the
    // step.
    Screen::SetSize(1080, 2400);
    runner.Step();
    ASSERT_EQ(sizes.size(), 2u);
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(sizes[1], Vector2Int(1080, 2400));
    EXPECT_EQ(ScreenManager::ScreenResolution, Vector2Int(1080, 2400));
    // The camera size is unchanged, so the height stays 10 and the width shrinks to 10 * 0.45 =
    // 4.5.
    EXPECT_NEAR(worlds[1].first, 10 * 1080.0f / 2400.0f, 1e-4);
    EXPECT_FLOAT_EQ(worlds[1].second, 10);
    runner.Frames(5);
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(worlds.size(), 2u);
}

TEST_F(ScreenFittingTest, FitScaleKeepsAnAxisWithoutARatioAndFlattensZ) {
    GameObject* go = GameObject::Create("Fitted");
    go->GetTransform().SetLocalScale({3, 4, 5});
    auto* fit = go->AddComponent<FitScaleToScreen>();
    // A ratio of 0 leaves x at its scale of 3 and its multiplier unused; y becomes 0.2 * 10 * 1.5
    // = 3.
    fit->FitRatio = {0, 0.2f};
    fit->Multiplier = {2, 1.5f};
    runner.Step();
    const Vector3 scale = go->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 3);
    EXPECT_FLOAT_EQ(scale.y, 0.2f * 10 * 1.5f);
    EXPECT_EQ(scale.z, 0);

    // Only the selected axis moves after a change.
    fit->FitRatio = {0.5f, 0.5f};
    // Y has a ratio too, but it is not selected, so it keeps its 3 instead of going to 0.5 * 10 *
    // 1.5 = 7.5.
    fit->SetSelectedAxis(FitScaleToScreen::Axis::X);
    Screen::SetSize(1080, 2160);
    runner.Step();
    // At 1080 x 2160 the world is 5 wide, so x becomes 0.5 * 5 * 2 = 5.
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 0.5f * 5 * 2);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().y, 3);
}

TEST_F(ScreenFittingTest, FitSizeSetsTheRectangleInHundredthsOfAWorldUnit) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    RectTransform* rect = CreateUIObject("Bar", canvas->GetComponent<Canvas>());
    rect->SetSizeDelta({10, 20});
    auto* fit = rect->GetGameObject().AddComponent<FitSizeToScreen>();
    fit->FitRatio = {0.5f, -1};
    fit->Multiplier = {2, 1};
    runner.Step();
    EXPECT_EQ(fit->RectTransform(), rect);
    // Half of 5.625 units is 2.8125, times 100 and the multiplier 2 gives 562.5.
    EXPECT_FLOAT_EQ(rect->Size().x, 0.5f * 5.625f * 100 * 2);
    EXPECT_FLOAT_EQ(rect->Size().y, 20); // a negative ratio leaves the axis alone
}

TEST_F(ScreenFittingTest, PositionByScreenMeasuresFromTheCentreAndStopsWhenDestroyed) {
    GameObject* go = GameObject::Create("Placed");
    go->GetTransform().SetPosition({1, 2, 3});
    auto* place = go->AddComponent<PositionByScreen>();
    place->PositionRatio = {0.5f, -0.25f};
    GameObject* other = GameObject::Create("Right Edge");
    // PositionRatio stays at its default, whose x of 0.5 the last check relies on.
    other->AddComponent<PositionByScreen>()->SetSelectedAxis(PositionByScreen::Axis::X);
    runner.Step();
    // Offsets count from the centre, so a ratio of 0.5 lands on the right edge at 2.8125, and
    // -0.25 of the height 10 gives -2.5.
    EXPECT_FLOAT_EQ(go->GetTransform().Position().x, 5.625f * 0.5f);
    EXPECT_FLOAT_EQ(go->GetTransform().Position().y, -2.5f);
    EXPECT_EQ(go->GetTransform().Position().z, 0);

    // Only the component goes, the object stays. The step completes the removal before the object
    // is moved by hand, so a listener left behind would show as a changed position.
    Destroy(place);
    runner.Step();
    go->GetTransform().SetPosition({1, 2, 3});
    Screen::SetSize(1080, 2400);
    runner.Step();
    EXPECT_EQ(go->GetTransform().Position(), Vector3(1, 2, 3));
    // The one still alive follows the change.
    EXPECT_NEAR(other->GetTransform().Position().x, 10 * 1080.0f / 2400.0f * 0.5f, 1e-5);
}

struct RatioCase {
    int width, height;
    float expected;
};

class ValueByScreenRatioTest : public ::testing::TestWithParam<RatioCase> {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

TEST_P(ValueByScreenRatioTest, ReportsTheValueOfTheAspectClass) {
    HeadlessRunner runner;
    // Set before the component starts, so its first report is already about this size.
    Screen::SetSize(GetParam().width, GetParam().height);
    auto* value = GameObject::Create("Ratio")->AddComponent<ValueByScreenRatio>();
    // In order the values for wide, normal, long and longest screens, as the cases below show.
    value->SetValues(1, 2, 3, 4);
    std::vector<float> reported;
    value->RatioChangeEvent().Add([&](float v) { reported.push_back(v); });
    runner.Frames(3);
    // Three frames but one report: an unchanged size is not reported again.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, ValueByScreenRatioTest,
                         ::testing::Values(RatioCase{1080, 1920, 2},   // 0.5625: normal
                                           RatioCase{1080, 2400, 3},   // 0.45: long
                                           RatioCase{1536, 2048, 1},   // 0.75: wide
                                           RatioCase{720, 1800, 4},    // 0.4 exactly: longest
                                           RatioCase{1080, 1800, 2},   // 0.6 exactly: normal
                                           RatioCase{1090, 2000, 3})); // 0.545 exactly: long

TEST(ValueByScreenRatio, ReportsAgainOnlyWhenThePixelSizeChanges) {
    HeadlessRunner runner;
    auto* value = GameObject::Create("Ratio")->AddComponent<ValueByScreenRatio>();
    // The default size counts as normal and 1080 x 2400 as long; the zeros would expose a wrong
    // class.
    value->SetValues(0, 2, 3, 0);
    std::vector<float> reported;
    value->RatioChangeEvent().Add([&](float v) { reported.push_back(v); });
    runner.Frames(2);
    Screen::SetSize(1080, 2400);
    runner.Frames(2);
    // Puts the static size back, as this test has no fixture to do it. No frame follows, so it
    // adds no third report.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EXPECT_EQ(reported, (std::vector<float>{2, 3}));
}

} // namespace
