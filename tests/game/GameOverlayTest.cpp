/*
 * Checks the overlay of a fully built game scene: the privacy button, the space it keeps from the
 * safe area's edge, and the coin counter. Each test starts a scene through the fixture first and
 * then looks up the button or counter in it. Input goes through the event system or the player's
 * record, and the checks read back screen rectangles and shown text.
 */
#include "GameSceneFixture.h"
#include "core/ObjectPooler.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PrivacyScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/SoulEffect.h"
#include "game/ui/CurrencyInfo.h"

namespace {

using GameOverlay = testsupport::GameSceneFixture;

// Finds the button by its object name among the live buttons, so a scene must be built first;
// answers nullptr when none carries that name.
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
    // The top edge stays at least 36 pixels below the safe area: 1800 - 36 = 1764, with half a
    // pixel of tolerance.
    EXPECT_LE(button->ScreenRect().YMax(), 1800 - 36 * 1.0f + 0.5f);
    engine::Screen::SetSafeArea({0, 0, 1080, 1700});
    run.Step();
    EXPECT_LE(button->ScreenRect().YMax(), 1700 - 36 + 0.5f);
    engine::Screen::ResetSafeArea();
    run.Step();
    EXPECT_NEAR(button->ScreenRect().YMax(), 1920 - 36, 0.5f);
}

TEST_F(GameOverlay, TheCoinCounterShowsTheRecordsCoinsAndJumpsOnASpend) {
    Start(3, 1, 1);
    Clutchbound::Gameplay::CurrencyInfo* counter = parts.CoinInfo;
    ASSERT_NE(counter, nullptr);
    auto* text = counter->AmountText();
    run.Frames(40);
    EXPECT_EQ(text->GetText(), "0");
    // At the top of the screen, clear of the privacy button.
    const engine::Vector3 icon = counter->IconWorldPosition();
    // The orthographic size is half the visible height, so with the camera centred on y = 0 the
    // icon lies in the top tenth of the view.
    EXPECT_GT(icon.y, parts.Camera->OrthographicSize() * 0.8f);
    EXPECT_LT(icon.x, 0);

    // A kill worth 30 is saved at once; its coins fly from the stage to the icon.
    auto* record = parts.LocalData->UserData();
    record->GainCoins(30);
    // Each coin carries its own callback worth 1, so 30 landings bring the shown amount from 0 to
    // 30.
    for (int coin = 0; coin < 30; ++coin)
        Clutchbound::Gameplay::CoinToUI::Spawn({1, 2, 0}, [counter] { counter->Adjust(1, false); });
    run.Seconds(1.5f);
    EXPECT_EQ(text->GetText(), "30");

    // A purchase: the counter jumps to the new total in the same frame.
    ASSERT_TRUE(record->TrySpendCoins(12));
    EXPECT_EQ(text->GetText(), "18");
    // The other effects have their pools too.
    EXPECT_NE(Brindlecap::BCObjectPooler::ObjectPooler::Get<Clutchbound::Gameplay::SoulEffect>(), nullptr);
}

} // namespace
