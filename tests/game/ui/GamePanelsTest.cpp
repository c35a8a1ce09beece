// The game screen's panels, banner, upgrade rows, level bar, combo badges and
// settings, on the real game scene and through the pointer where a player
// would tap.
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/PrivacyScreen.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneFixture.h"
#include "game/flow/LevelManager.h"
#include "game/progress/UpgradeManager.h"
#include "game/ui/Combo.h"
#include "game/ui/GameUIManager.h"

#include <array>
#include <cmath>

namespace {

using namespace Clutchbound::Gameplay;
using Type = UpgradeManager::UpgradeType;

// The helpers drive the real scene: Tap and TapOutside wait for the panels, then send a press and
// release through the event system, while Record and Custom read the results from the player's
// data and the analytics log. Each test calls Start before it first uses UI().
class GamePanelsTest : public testsupport::GameSceneFixture {
protected:
    // The analytics log, the mute and the vibration switch are static and outlive a test. Without
    // this reset the exact event counts below would include events from earlier tests.
    GamePanelsTest() {
        engine::Analytics::ClearRecorded();
        engine::SoundManager::SetMuted(false);
        engine::Haptics::SetEnabled(true);
        // No waves: the panels are the player's alone.
        content.Level = nullptr;
    }
    // Several tests stop time, and a failed ASSERT leaves a test early. The destructor still runs
    // then, so the next test does not start with a time scale of 0.
    ~GamePanelsTest() override {
        engine::Time::SetTimeScale(1);
        engine::SoundManager::SetMuted(false);
        engine::Haptics::SetEnabled(true);
    }

    GameUIManager& UI() { return *parts.UI; }
    // Colours are compared as bytes, so a channel kept as the float 94 / 255 equals 94 without an
    // exact float comparison.
    static std::array<long, 4> Bytes(engine::Color c) {
        return {std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255),
                std::lround(c.a * 255)};
    }
    // This reads the panel's own active flag, so a panel counts as open from the call that opens
    // it, even while its scale is still 0.
    static bool Open(const PanelController* panel) { return panel->GetGameObject().ActiveSelf(); }
    // A tap in the middle of an element, once the panels have grown in.
    void Tap(engine::Component& element) {
        // A panel starts at scale 0 and is full size after 31 frames, so 40 are enough. The
        // rectangle is read after the wait, because before it the middle could lie elsewhere.
        run.Frames(40);
        engine::Rect rect = element.GetComponent<engine::RectTransform>()->ScreenRect();
        TapAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    // Press and release fall on the same point with no frame between them, which makes a tap and
    // not a drag. The one step afterwards lets the scene act on it.
    void TapAt(engine::Vector2 at) {
        events.PointerDown(engine::EventSystem::kMousePointer, at);
        events.PointerUp(engine::EventSystem::kMousePointer, at);
        run.Step();
    }
    // Just above the bottom of the screen, outside every panel.
    void TapOutside() {
        run.Frames(40);
        TapAt({20, 20});
    }
    // Field 0 is the refill rate and field 1 the health, as the tests below use them. An index out
    // of range throws from at(); a negative one becomes a huge size and throws as well.
    GameUpgradeField& Field(int i) {
        return *UI().UpgradePanel()->upgradeFields().at(static_cast<std::size_t>(i));
    }
    Brindlecap::BCLocalDataManager::UserData& Record() { return *parts.LocalData->UserData(); }
    // Other kinds of events are left out and the order of recording is kept, so index 0 is the
    // first custom event of the test.
    std::vector<engine::AnalyticsEvent> Custom() const {
        std::vector<engine::AnalyticsEvent> found;
        for (const auto& e : engine::Analytics::Recorded())
            if (e.kind == engine::AnalyticsEventKind::Custom)
                found.push_back(e);
        return found;
    }
};

TEST_F(GamePanelsTest, ATapOnTheDimmedBackgroundClosesOnlyTheSettingsPanel) {
    Start(3, 1);
    Tap(*UI().pauseButton());
    ASSERT_TRUE(Open(UI().SettingsPanel()));
    EXPECT_EQ(UI().ActivePanel(), UI().SettingsPanel());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    TapOutside();
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    EXPECT_FALSE(UI().ExitBackground()->GetGameObject().ActiveSelf());
    EXPECT_EQ(UI().ActivePanel(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // Behind the others it only blocks the touch.
    struct Case {
        // The time scale is the one expected while the panel is up: the upgrade panel lets time
        // run on, the other two stop it.
        PanelController* panel;
        float timeScale;
    };
    for (Case c :
         {Case{UI().UpgradePanel(), 1}, Case{UI().NoMovesPanel(), 0}, Case{UI().GameOverPanel(), 0}}) {
        c.panel->OpenPanel();
        TapOutside();
        EXPECT_TRUE(Open(c.panel));
        EXPECT_TRUE(UI().ExitBackground()->GetGameObject().ActiveSelf());
        EXPECT_EQ(engine::Time::TimeScale(), c.timeScale);
        // The tap must not go through the background and pick up a group on the board.
        EXPECT_FALSE(Group(0).IsSelected());
        // The panel is switched off by hand instead of through its own closing, so the background
        // and the time scale have to be put back by hand too. Otherwise the next row would begin
        // with them left over.
        c.panel->GetGameObject().SetActive(false);
        UI().HideExitBG();
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(GamePanelsTest, ThePanelGrowsInOnUnscaledTimeWhileTheGameStandsStill) {
    Start(3, 1);
    UI().SettingsPanel()->OpenPanel();
    EXPECT_EQ(UI().SettingsPanel()->GetTransform().LocalScale().x, 0);
    // The settings panel has set the time scale to 0, so growth on scaled time would leave the
    // panel at 0 for good.
    run.Frames(31);
    EXPECT_FLOAT_EQ(UI().SettingsPanel()->GetTransform().LocalScale().x, 1);
    // Its return button closes it as the background does.
    Tap(*UI().SettingsPanel()->GetParts().returnButton);
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(GamePanelsTest, TheTwoStoppingPanelsReportWithTheirOwnSpellingsAndRestart) {
    Start(3, 1);
    // Raising the event directly saves playing the board full; the panel hears it as it would in a
    // game.
    GameEvents::Current().OutOfMovesReported.Invoke();
    ASSERT_TRUE(Open(UI().NoMovesPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    ASSERT_EQ(Custom().size(), 1u);
    EXPECT_EQ(Custom()[0].name, "no_move_left");
    // The keys are compared exactly, small letters here and capitals for the game over below.
    // Making them alike would change what is reported.
    EXPECT_EQ(Custom()[0].properties, (std::map<std::string, int>{{"wave", 0}, {"loop", 0}}));
    // Puts something on tile 0, 0. Without it the empty tile after the restart would prove
    // nothing.
    DragToTile(0, 0, 0);
    Tap(*UI().NoMovesPanel()->restartButton());
    EXPECT_FALSE(Open(UI().NoMovesPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(TileAt(0, 0).IsEmpty()); // the board was cleared for the checkpoint

    GameEvents::Current().GameEnded.Invoke(false);
    ASSERT_TRUE(Open(UI().GameOverPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Two in all: the restart in between has added no custom event of its own.
    ASSERT_EQ(Custom().size(), 2u);
    EXPECT_EQ(Custom()[1].name, "game_over");
    EXPECT_EQ(Custom()[1].properties, (std::map<std::string, int>{{"Wave", 0}, {"Loop", 0}}));
}

TEST_F(GamePanelsTest, AnUpgradeRowLooksAffordableTheMomentTheCoinsCoverItsPrice) {
    Start(3, 1);
    UI().UpgradePanel()->OpenPanel();
    run.Step();
    // With no coins and a first price of 1, no row can look affordable.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Field(i).ValueText()->GetText(), "+0%");
        EXPECT_EQ(Field(i).CostText()->GetText(), "1");
        EXPECT_FALSE(Field(i).LooksAffordable());
    }
    // Six coins pay for exactly three health upgrades, at 1 + 2 + 3. That leaves 0 coins and a
    // next price of 4.
    Record().GainCoins(6);
    GameUpgradeField& health = Field(1);
    for (int i = 0; i < 3; ++i)
        Tap(*health.Button());
    // The counter jumps to what is left after a purchase.
    EXPECT_EQ(UI().CoinInfo()->AmountText()->GetText(), "0");
    // Three coins are one short of the price of 4, which puts the row just below the edge; the
    // single coin further down takes it across.
    Record().GainCoins(3);
    EXPECT_EQ(health.CostText()->GetText(), "4");
    EXPECT_EQ(health.ValueText()->GetText(),
              GameUpgradeField::ValueLabel(3 * parts.Upgrades->Config().HealthUpgradeRatio));
    EXPECT_FALSE(health.LooksAffordable());
    auto* image = health.Button()->GetComponent<engine::Image>();
    EXPECT_EQ(image->Sprite(), engine::Sprite::Load("ui/button_grey"));
    const engine::Color red = health.CostText()->Color();
    EXPECT_EQ(Bytes(red), (std::array<long, 4>{241, 94, 94, 255}));
    // A kill's coin is saved (and announced) before it flies to the counter.
    Record().GainCoins(1);
    // No frame has run since the coin was gained, so the row must follow the record at once and
    // not wait for an update.
    EXPECT_TRUE(health.LooksAffordable());
    EXPECT_EQ(image->Sprite(), engine::Sprite::Load("ui/button_green"));
    EXPECT_EQ(health.CostText()->Color(), engine::Color::White());
    // A refused tap changes nothing; a bought one is saved at once.
    Tap(*Field(0).Button());
    // The refill row still costs 1, and 4 - 1 leaves 3.
    EXPECT_EQ(Record().Coins(), 3);
    EXPECT_EQ(Record().UpgradeData()->RefreshRateUpgradeAmount(), 1);
}

// A tap on a row the coins do not cover says why: the refusal sound, the
// price in red, and a short shake of the button that ends where it rests,
// on unscaled time (the panel holds the game still).
TEST_F(GamePanelsTest, ATapOnAnUpgradeThePlayerCannotPayShakesItWithThePriceInRed) {
    Start(3, 1);
    UI().UpgradePanel()->OpenPanel();
    // The panel must have finished growing before the button's resting place is read, as the shake
    // is measured from it.
    run.Frames(40);
    GameUpgradeField& refill = Field(0);
    ASSERT_FALSE(refill.LooksAffordable());
    auto* rect = refill.Button()->GetComponent<engine::RectTransform>();
    const float rest = rect->AnchoredPosition().x;
    refill.CostText()->SetColor(engine::Color::White()); // as if the red had been missed
    // Cleared just before the tap, so sounds from opening the panel are not counted.
    engine::SoundManager::ClearPlayed();
    Tap(*refill.Button());
    std::vector<std::string> sounds;
    for (const auto& play : engine::SoundManager::Played())
        sounds.push_back(play.clip);
    // Exactly one refusal is expected; other sounds may play beside it.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "refuse"), 1);
    EXPECT_EQ(Bytes(refill.CostText()->Color()), (std::array<long, 4>{241, 94, 94, 255}));
    EXPECT_TRUE(refill.IsShaking());
    float widest = 0;
    // The limit of 60 frames turns a shake that never ends into a failed check below instead of a
    // test that hangs.
    for (int i = 0; i < 60 && refill.IsShaking(); ++i) {
        run.Step();
        // The largest distance to either side is kept. It must pass half of kShakeWidth, so the
        // shake can be seen, and must not exceed the whole width.
        widest = std::max(widest, std::abs(rect->AnchoredPosition().x - rest));
    }
    EXPECT_FALSE(refill.IsShaking());
    EXPECT_GT(widest, GameUpgradeField::kShakeWidth * 0.5f);
    EXPECT_LE(widest, GameUpgradeField::kShakeWidth);
    EXPECT_EQ(rect->AnchoredPosition().x, rest);
    // Taps in a row start the shake again from the same rest.
    Tap(*refill.Button());
    run.Frames(3);
    Tap(*refill.Button());
    run.Frames(60);
    EXPECT_EQ(rect->AnchoredPosition().x, rest);
    // Three taps were refused in this test and none of them bought an upgrade.
    EXPECT_EQ(Record().UpgradeData()->RefreshRateUpgradeAmount(), 0);
}

// Drawn through the real renderer: a price of five digits stays on the
// button, right of its coin, shrunk to fit, and is drawn whole.
TEST_F(GamePanelsTest, ALongPriceStaysBesideTheCoinOnItsButton) {
    const int width = engine::Screen::kDefaultWidth, height = engine::Screen::kDefaultHeight;
    std::unique_ptr<engine::Display> display = engine::Display::OpenOffscreen(width, height);
    ASSERT_TRUE(display);
    // Installed before Start, so that the frames run below are drawn into the offscreen display
    // and can be read back.
    engine::Renderer::Install(run.GetEngine(), *display, false);
    Start(3, 1);
    // Set before the panel opens. This many upgrades must lead to a price of five digits, which is
    // asserted below before any pixel is looked at.
    Record().UpgradeData()->SetRefreshRateUpgradeAmount(20000);
    UI().UpgradePanel()->OpenPanel();
    run.Frames(40);
    GameUpgradeField& refill = Field(0);
    ASSERT_EQ(refill.CostText()->GetText().size(), 5u) << refill.CostText()->GetText();
    ASSERT_FALSE(refill.LooksAffordable()); // drawn in red
    const std::vector<uint8_t> pixels = display->ReadPixels();
    const engine::Rect button = refill.Button()->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect coin =
        refill.Button()->GetTransform().Find("Coin")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Red ink of the price: in the coin, on the button right of it, and off the button.
    int inCoin = 0, beside = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel takes four bytes and the rows follow one another, so the pixel at x 1, y
            // 2 starts at byte (2 * width + 1) * 4.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            // The price's red (241, 94, 94), not the coin's orange rim.
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            // The price's full red passes with 241 - 94 = 147 and a green and blue that are equal.
            // An orange has clearly more green than blue and fails the last test. Pale blended
            // edges of the digits may fail too, so the counts are of strong ink only.
            const bool red = r > 180 && r - g > 70 && std::abs(g - b) < 30;
            if (!red)
                continue;
            // The pixels run from the top row down while screen rectangles count up from the
            // bottom, so y is turned over. The half takes the middle of the pixel: row 0 lies at
            // height - 0.5.
            const engine::Vector2 at{static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f};
            const bool onButton = button.Contains(at);
            const bool onCoin = coin.Contains(at);
            // The coin is asked first because it lies on the button; otherwise its pixels could be
            // taken for the button's.
            if (onCoin)
                ++inCoin;
            else if (onButton && at.x > coin.x + coin.width)
                ++beside;
            else if (!onButton && at.x > button.x - 100 && at.y > button.y - 15 &&
                     at.y < button.y + button.height + 15)
                ++outside; // beside its button, on its row (the row's icon is far left)
        }
    EXPECT_EQ(inCoin, 0);
    // This shows that the price was drawn at all. With nothing drawn, the two checks for zero
    // would pass by themselves.
    EXPECT_GT(beside, 400);
    EXPECT_EQ(outside, 0);
}

TEST(UpgradeFieldLabel, TheBonusIsInWholePercentWithHalvesToEven) {
    struct Case {
        float rate;
        const char* label;
    };
    // 12.5 goes to 12 and 37.5 to 38. 0.025f is slightly above 0.025, so it gives "+2%" only
    // because the float product is exactly 2.5; in double it would be just over the half and give
    // 3.
    for (Case c : {Case{0, "+0%"}, Case{0.15f, "+15%"}, Case{0.125f, "+12%"}, Case{0.375f, "+38%"},
                   Case{0.025f, "+2%"}, Case{0.035f, "+4%"}, Case{1.5f, "+150%"}})
        EXPECT_EQ(GameUpgradeField::ValueLabel(c.rate), c.label) << c.rate;
}

TEST_F(GamePanelsTest, ASecondBannerStopsTheFirstAndRisesFromWhereItStood) {
    Start(3, 1);
    engine::RectTransform& banner = *UI().waveInfo()->GetRectTransform();
    const engine::Vector2 rest = banner.AnchoredPosition();
    UI().SetWaveText("Wave 1", 1, 0.5f);
    // The drop of 10 happens inside the call, before any frame has run.
    EXPECT_FLOAT_EQ(banner.AnchoredPosition().y, rest.y - 10);
    run.Frames(10);
    const float midway = banner.AnchoredPosition().y;
    ASSERT_GT(midway, rest.y - 10);
    ASSERT_LT(midway, rest.y);
    // The handle is kept before the second call, since WaveInfoRoutine afterwards stands for the
    // new banner.
    engine::RoutineHandle first = UI().WaveInfoRoutine();
    engine::RoutineHandle second = UI().SetWaveText("Checkpoint Cleared!", {1, 1, 0.3607843f, 1}, 0.5f, 0.5f);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // The second banner drops from where the first one was stopped. Had that been 4 below the
    // rest, it would now start 14 below it.
    EXPECT_FLOAT_EQ(banner.AnchoredPosition().y, midway - 10);
    EXPECT_EQ(UI().waveInfo()->GetText(), "Checkpoint Cleared!");
    // The end position is checked against the rest read at the start, because each interruption
    // adds its own drop. Returning to the place where the second banner began would let the text
    // sink further every time.
    ASSERT_TRUE(run.Until([&] { return !second.IsRunning(); }, 200));
    EXPECT_FALSE(UI().WaveInfoRoutine().IsRunning());
    EXPECT_FLOAT_EQ(UI().waveInfo()->Alpha(), 0);
    // Faded out, it waits at its place for the next wave.
    EXPECT_FLOAT_EQ(banner.AnchoredPosition().y, rest.y);
}

TEST_F(GamePanelsTest, TwoCombosInARowNeverShowTheSameBadgeAndTheBadgesGoAway) {
    Start(3, 1);
    // No badge has this index, so the first comparison also shows that a badge was really picked.
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        parts.Combo->ShowCombo(TileAt(1, 0), i);
        EXPECT_NE(parts.Combo->LastPicked(), last);
        last = parts.Combo->LastPicked();
    }
    // No frame has run since the calls, so all forty badges still hang on the tile. This gives the
    // later count of zero its meaning.
    EXPECT_EQ(TileAt(1, 0).GetTransform().Children().size() >= 40u, true);
    run.Seconds(2);
    std::size_t badges = 0;
    // The tile has other children as well, so badges are counted by name; each match adds 1.
    for (engine::Transform* child : TileAt(1, 0).GetTransform().Children())
        badges += child->GetGameObject().Name() == "Combo Badge";
    EXPECT_EQ(badges, 0u);
}

TEST_F(GamePanelsTest, TheLevelBarShowsOneTwoFiveAndNoBadge) {
    Start(3, 1);
    LevelBar& bar = *UI().LevelBarElement();
    EXPECT_EQ(bar.firstEggLevel()->GetText(), "1");
    EXPECT_EQ(bar.secondEggLevel()->GetText(), "2");
    EXPECT_EQ(bar.thirdEggLevel()->GetText(), "5");
    // The badge exists in the scene and is only switched off.
    EXPECT_FALSE(bar.RewardBadge()->GetGameObject().ActiveSelf());
}

TEST_F(GamePanelsTest, TheNewEggPopUpShowsTheKindAndHidesItselfAfterTwoAndAHalfSeconds) {
    Start(3, 1);
    NewEgg& popUp = *UI().NewEggPopUp();
    popUp.Show(*Strong());
    EXPECT_TRUE(popUp.GetGameObject().ActiveSelf());
    EXPECT_EQ(popUp.eggImage()->Sprite(), engine::Sprite::Load(Strong()->Sprite()));
    // The picture starts at nothing in the same call that shows the pop-up, and is full size 0.6
    // seconds later.
    EXPECT_EQ(popUp.eggImage()->GetTransform().LocalScale().x, 0);
    run.Seconds(0.6f);
    EXPECT_FLOAT_EQ(popUp.eggImage()->GetTransform().LocalScale().x, 1);
    run.Seconds(2.0f);
    // This is 2.6 seconds after Show and the pop-up is still up; at 3.1 seconds, after the next
    // wait, it must be gone.
    EXPECT_TRUE(popUp.GetGameObject().ActiveSelf());
    run.Seconds(0.5f);
    EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
    // Checks that the hiding has ended too, and is not still running on an inactive object.
    EXPECT_FALSE(popUp.IsHiding());
}

TEST_F(GamePanelsTest, MusicAndVibrationToggleBackAndForthAndTheRowsFollow) {
    Start(3, 1);
    UI().SettingsPanel()->OpenPanel();
    const GameSettingsPanel::Parts& row = UI().SettingsPanel()->GetParts();
    run.Step();
    EXPECT_EQ(row.musicOnOFFText->GetText(), "ON");
    // The open panel holds the time scale at 0, so the row must react without game time passing.
    Tap(*row.musicButton);
    EXPECT_TRUE(engine::SoundManager::IsMuted());
    EXPECT_EQ(row.musicOnOFFText->GetText(), "OFF");
    EXPECT_EQ(row.musicSettings->Sprite(), row.musicOffSprite);
    EXPECT_EQ(row.musicText->Color(), row.redFont.Color);
    Tap(*row.musicButton);
    EXPECT_FALSE(engine::SoundManager::IsMuted());
    EXPECT_EQ(row.musicOnOFFText->GetText(), "ON");
    // One event for each tap, in the order of the taps; merely opening the panel reports nothing.
    ASSERT_EQ(Custom().size(), 2u);
    EXPECT_EQ(Custom()[0].name, "mute_master");
    EXPECT_EQ(Custom()[1].name, "unmute_master");

    Tap(*row.hapticButton);
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    EXPECT_EQ(row.hapticOnOFFText->GetText(), "OFF");
    EXPECT_EQ(row.hapticSettings->Sprite(), row.hapticOffSprite);
    EXPECT_EQ(row.hapticButton->GetComponent<engine::Image>()->Sprite(), row.redButton);
    // Vibration off: a purchase is not felt.
    UI().SettingsPanel()->ClosePanel();
    // One coin covers the first upgrade's price of 1.
    Record().GainCoins(1);
    engine::Haptics::ClearPlayed();
    // The purchase has to succeed, or the empty list of vibrations below would say nothing about
    // the switch.
    EXPECT_TRUE(parts.Upgrades->TryUpgrade(Type::RefreshRate));
    EXPECT_TRUE(engine::Haptics::Played().empty());
}

TEST_F(GamePanelsTest, ThePrivacyButtonOfTheSettingsOpensThePrivacyScreen) {
    Start(3, 1, 1);
    Tap(*UI().pauseButton());
    Tap(*UI().SettingsPanel()->GetParts().privacyPolicyButton);
    EXPECT_TRUE(engine::PrivacyScreen::IsOpen());
    // The taps on the two buttons must not reach the group lying behind them on the board.
    EXPECT_FALSE(Group(0).IsSelected());
    engine::PrivacyScreen::Close();
    // Closing takes some frames, so the screen is asked only after they have run. The pause panel
    // under it must still be open.
    run.Frames(30);
    EXPECT_FALSE(engine::PrivacyScreen::IsOpen());
    EXPECT_TRUE(Open(UI().SettingsPanel()));
}

TEST_F(GamePanelsTest, LosingFocusDuringPlayOpensThePausePanel) {
    Start(3, 1);
    run.GetEngine().FocusChanged().Invoke(false);
    EXPECT_TRUE(Open(UI().SettingsPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Coming back does not resume the game: the player finds it paused and closes the panel in
    // their own time.
    run.GetEngine().FocusChanged().Invoke(true);
    EXPECT_TRUE(Open(UI().SettingsPanel()));
    UI().CloseActivePanel();
    // Over another panel nothing more opens.
    UI().UpgradePanel()->OpenPanel();
    // The upgrade panel already covers the game, so losing focus must not stack the pause panel on
    // top of it.
    run.GetEngine().FocusChanged().Invoke(false);
    EXPECT_FALSE(Open(UI().SettingsPanel()));
}

TEST_F(GamePanelsTest, TheBackKeyPausesThePlainGameAndClosesTheTopPanel) {
    Start(3, 1, 1);
    // Each call is one press of the key followed by one frame, so a press that did two things
    // would show up in the checks after it.
    auto back = [this] {
        events.Back();
        run.Step();
    };
    // On the plain game screen: pause.
    back();
    ASSERT_TRUE(Open(UI().SettingsPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Pause -> resume.
    back();
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    EXPECT_EQ(UI().ActivePanel(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // The privacy screen over the pause panel goes first, then the pause panel.
    Tap(*UI().pauseButton());
    Tap(*UI().SettingsPanel()->GetParts().privacyPolicyButton);
    ASSERT_TRUE(engine::PrivacyScreen::IsOpen());
    // One press may close only the privacy screen. If it also reached the pause panel, the game
    // would run on unseen behind the closing screen.
    back();
    run.Frames(30);
    EXPECT_FALSE(engine::PrivacyScreen::IsOpen());
    EXPECT_TRUE(Open(UI().SettingsPanel()));
    back();
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // Upgrades -> continue, and only the upgrade panel closes.
    UI().UpgradePanel()->OpenPanel();
    back();
    EXPECT_FALSE(Open(UI().UpgradePanel()));
    // The press that closes the upgrades must not also count as a press on the plain game, which
    // would pause it.
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    EXPECT_FALSE(UI().ExitBackground()->GetGameObject().ActiveSelf());
}

TEST_F(GamePanelsTest, TheBackKeyNeitherRestartsNorPausesAnEndedPlay) {
    Start(3, 1, 1);
    // Something must lie on the board, since a restart clears it and the tile checked below would
    // then be empty.
    DragToTile(0, 0, 0);
    GameEvents::Current().OutOfMovesReported.Invoke();
    ASSERT_TRUE(Open(UI().NoMovesPanel()));
    events.Back();
    run.Frames(5);
    EXPECT_TRUE(Open(UI().NoMovesPanel()));
    EXPECT_FALSE(Open(UI().SettingsPanel()));
    // Time must still stand: the key has neither closed the panel nor let the ended play go on.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(TileAt(0, 0).IsEmpty()); // no restart at the checkpoint
    // A panel hidden some other way no longer takes the key.
    UI().NoMovesPanel()->GetGameObject().SetActive(false);
    // Switching the object off does not go through the panel's closing, so the active panel and
    // the time scale are reset here. The next press then meets a plain, running game.
    UI().SetActivePanel(nullptr);
    engine::Time::SetTimeScale(1);
    events.Back();
    run.Step();
    EXPECT_TRUE(Open(UI().SettingsPanel()));
}

} // namespace
