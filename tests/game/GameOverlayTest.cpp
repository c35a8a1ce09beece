#include "GameSceneFixture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PrivacyScreen.h"
#include "engine/ui/RectTransform.h"

namespace {

using GameOverlay = testsupport::GameSceneFixture;

engine::RectTransform* PrivacyButton() {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().Name() == "Privacy Button")
            return b->GetComponent<engine::RectTransform>();
    return nullptr;
}

TEST_F(GameOverlay, ThePrivacyButtonOpensThePrivacyScreenAndLeavesTheBoardAlone) {
    Start(3, 1, 1);
    engine::RectTransform* button = PrivacyButton();
    ASSERT_NE(button, nullptr);
    engine::Rect rect = button->ScreenRect();
    engine::Vector2 at{rect.x + rect.width / 2, rect.y + rect.height / 2};
    events.PointerDown(engine::EventSystem::kMousePointer, at);
    events.PointerUp(engine::EventSystem::kMousePointer, at);
    run.Step();
    EXPECT_TRUE(engine::PrivacyScreen::IsOpen());
    EXPECT_FALSE(Group(0).IsSelected());
    engine::PrivacyScreen::Close();
    run.Frames(30);
    EXPECT_FALSE(engine::PrivacyScreen::IsOpen());
}

TEST_F(GameOverlay, TheButtonKeepsClearOfANotchAndFollowsItWhenItChanges) {
    engine::Screen::SetSafeArea({0, 0, 1080, 1800}); // a notch band across the top
    Start(3, 1, 1);
    engine::RectTransform* button = PrivacyButton();
    ASSERT_NE(button, nullptr);
    EXPECT_LE(button->ScreenRect().YMax(), 1800 - 36 * 1.0f + 0.5f);
    engine::Screen::SetSafeArea({0, 0, 1080, 1700});
    run.Step();
    EXPECT_LE(button->ScreenRect().YMax(), 1700 - 36 + 0.5f);
    engine::Screen::ResetSafeArea();
    run.Step();
    EXPECT_NEAR(button->ScreenRect().YMax(), 1920 - 36, 0.5f);
}

} // namespace
