// The home scene driven through the real pointer dispatch: the footer's
// tabs, the settings panel and its background, the reset question, and the
// play button that enters the game behind the loading screen.
#include "scenes/HomeScene.h"

#include "core/BaseAskPopUp.h"
#include "data/LocalDataManager.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PrivacyScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayStats.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/ui/FarmScreen.h"
#include "game/ui/Footer.h"
#include "game/ui/GamePanels.h"
#include "game/ui/GameTutorialManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HomeSettingsPanel.h"
#include "game/ui/HomeUIManager.h"
#include "game/ui/PlayTotals.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/VolumeControl.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneIndex.h"
#include "support/TempFolders.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Clutchbound::General::SceneIndex;
using Clutchbound::Home::HomeUIManager;

class HomeSceneTest : public ::testing::Test {
protected:
    HomeSceneTest() {
        Clutchbound::General::GameScene::Register();
        Clutchbound::General::LoadingScene::Register();
        Clutchbound::General::HomeScene::Register();
        engine::SceneManager::LoadScene(SceneIndex::Home);
        run.Step();
        ui = HomeUIManager::Instance();
        run.Until([] { return LocalDataManager::Instance() && LocalDataManager::Instance()->UserData(); },
                  60);
    }
    ~HomeSceneTest() override { engine::SceneLoader::ClearRoute(SceneIndex::Game); }

    engine::GameObject* Find(const std::string& name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->GetGameObject().Name() == name)
                return &b->GetGameObject();
        return nullptr;
    }
    // A tap on the named button, as a finger gives it.
    void Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        engine::Rect rect = go->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Vector2 at = rect.Center();
        events.PointerDown(engine::EventSystem::kMousePointer, at);
        events.PointerUp(engine::EventSystem::kMousePointer, at);
        run.Step();
    }
    bool Shows(const char* screen) {
        for (engine::GameObject* root : engine::SceneManager::ActiveScene()->RootObjects())
            for (engine::RectTransform* r : root->GetComponentsInChildren<engine::RectTransform>(true))
                if (r->GetGameObject().Name() == screen)
                    return r->GetGameObject().ActiveSelf();
        return false;
    }

    // A record holding coins saved, and the settings panel open and grown in.
    LocalDataManager* SavedCoinsAndSettingsOpen(int coins) {
        auto* data = LocalDataManager::Instance();
        data->UserData()->GainCoins(coins);
        EXPECT_TRUE(data->Save());
        Tap("Settings Button");
        run.Seconds(0.6f);
        return data;
    }

    testsupport::TempDataFolder data;
    testsupport::RealAssets assets;
    engine::HeadlessRunner run{1};
    engine::EventSystem events{run.GetEngine()};
    engine::LogCapture log;
    HomeUIManager* ui = nullptr;
};

TEST_F(HomeSceneTest, TheTabsShowExactlyOneScreen) {
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Shows("Home Screen"));
    EXPECT_FALSE(Shows("Shop Screen"));
    for (int twice = 0; twice < 2; ++twice) {
        Tap("Shop Tab");
        EXPECT_TRUE(Shows("Shop Screen"));
        EXPECT_FALSE(Shows("Home Screen"));
        EXPECT_FALSE(Shows("Farm Screen"));
    }
    Tap("Farm Tab");
    EXPECT_TRUE(Shows("Farm Screen"));
    EXPECT_FALSE(Shows("Shop Screen"));
    Tap("Home Tab");
    EXPECT_TRUE(Shows("Home Screen"));
    EXPECT_FALSE(Shows("Farm Screen"));
}

// The whole third of the footer is a tab: a tap near its corner, far from
// its icon, opens its screen; the pressed tab dims and shrinks as a whole;
// and the open screen's tab stands lit, the others clear.
TEST_F(HomeSceneTest, EachTabIsAThirdOfTheFooterAndTheOpenOnesStandsLit) {
    using Clutchbound::Home::Footer;
    Footer* footer = engine::FindObjectsOfType<Footer>().at(0);
    // The plate's look: its colour under the tint its button gives it.
    auto plate = [&](const std::string& tab) {
        const auto* image = Find(tab)->GetComponent<engine::Image>();
        const engine::Color c = image->Color(), t = image->Tint();
        return engine::Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    };
    run.Step();
    EXPECT_EQ(footer->ActiveTab(), Footer::Tab::Home);
    EXPECT_EQ(plate("Home Tab"), Footer::kLit);
    EXPECT_EQ(plate("Shop Tab"), Footer::kUnlit);
    struct Case {
        const char* tab;
        const char* screen;
        Footer::Tab active;
        float fx, fy; // where in the tab's box the finger lands
    };
    for (Case c : {Case{"Shop Tab", "Shop Screen", Footer::Tab::Shop, 0.04f, 0.06f},
                   Case{"Farm Tab", "Farm Screen", Footer::Tab::Farm, 0.96f, 0.94f},
                   Case{"Home Tab", "Home Screen", Footer::Tab::Home, 0.08f, 0.92f}}) {
        SCOPED_TRACE(c.tab);
        engine::GameObject* tab = Find(c.tab);
        const engine::Rect box = tab->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(box.width, engine::Screen::Width() / 3.0f - 1);
        const engine::Vector2 at{box.x + box.width * c.fx, box.y + box.height * c.fy};
        events.PointerDown(engine::EventSystem::kMousePointer, at);
        run.Step();
        EXPECT_LT(tab->GetComponent<engine::RectTransform>()->DisplayScale(), 1);
        EXPECT_EQ(plate(c.tab), Footer::kPressed);
        events.PointerUp(engine::EventSystem::kMousePointer, at);
        run.Step();
        EXPECT_TRUE(Shows(c.screen));
        EXPECT_EQ(footer->ActiveTab(), c.active);
        for (const char* other : {"Shop Tab", "Home Tab", "Farm Tab"})
            EXPECT_EQ(plate(other), std::string(other) == c.tab ? Footer::kLit : Footer::kUnlit) << other;
    }
}

// The figures the two screens show on a record with known counts, against
// the shipped ratios (refill 0.08, health and damage 0.06 per upgrade).
TEST_F(HomeSceneTest, TheShopShowsOwnedUpgradesTheirBonusAndNextPrice) {
    auto* counts = LocalDataManager::Instance()->UserData()->UpgradeData().get();
    counts->SetRefreshRateUpgradeAmount(2);  // 16 %
    counts->SetMinionHealthUpgradeAmount(3); // 18 %
    counts->SetPlayerHealthUpgradeAmount(3);
    counts->SetMinionDamageUpgradeAmount(0);
    Tap("Shop Tab");
    auto* shop = engine::FindObjectOfType<Clutchbound::Home::ShopScreen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->LineText(0), "Faster refill  +16%\nowned 2, next costs 3");
    EXPECT_EQ(shop->LineText(1), "Health  +18%\nowned 3, next costs 4");
    EXPECT_EQ(shop->LineText(2), "Damage  +0%\nowned 0, next costs 1");
    // What the screen shows is what it computes.
    bool shown = false;
    for (engine::Text* t : shop->GetGameObject().GetComponentsInChildren<engine::Text>())
        shown = shown || t->GetText() == shop->LineText(1);
    EXPECT_TRUE(shown);
}

TEST_F(HomeSceneTest, TheShopBonusRoundsHalvesToEven) {
    // 0.125 and 0.375 are exact in binary: the percent lands on the half.
    Clutchbound::Gameplay::UpgradeConfig config{0.125f, 0.375f, 0};
    Clutchbound::General::Data::Save::UpgradeData counts;
    counts.SetRefreshRateUpgradeAmount(1);
    counts.SetMinionHealthUpgradeAmount(1);
    counts.SetPlayerHealthUpgradeAmount(1);
    using Clutchbound::Home::ShopScreen;
    EXPECT_EQ(ShopScreen::RowText(config, counts, ShopScreen::UpgradeType::RefreshRate)
                  .rfind("Faster refill  +12%", 0),
              0u);
    EXPECT_EQ(
        ShopScreen::RowText(config, counts, ShopScreen::UpgradeType::MinionHealth).rfind("Health  +38%", 0),
        0u);
}

// Each kind's ally as the game summons it: configured values (weak 80/8,
// normal 120/14, strong 110/20) plus the boost, nearest integer, halves to even.
TEST_F(HomeSceneTest, TheFarmShowsEachKindsAllyWithTheUpgradesIncluded) {
    auto* counts = LocalDataManager::Instance()->UserData()->UpgradeData().get();
    counts->SetMinionHealthUpgradeAmount(5); // 30 %
    counts->SetMinionDamageUpgradeAmount(2); // 12 %
    Tap("Farm Tab");
    auto* farm = engine::FindObjectOfType<Clutchbound::Home::FarmScreen>();
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->RowCount(), 3u);
    EXPECT_EQ(farm->LineText(0), "Weak egg\nhealth 52\ndamage 9\nweapon: bare fists"); // 8 x 0.12 = 0.96
    EXPECT_EQ(farm->LineText(1), "Normal egg\nhealth 78\ndamage 16\nweapon: sword");   // 14 x 0.12 = 1.68
    EXPECT_EQ(farm->LineText(2),
              "Strong egg\nhealth 71\ndamage 22\nweapon: staff"); // 55 x 0.3 = 16.5: to even
    // A fresh record shows the configured values.
    counts->SetMinionHealthUpgradeAmount(0);
    counts->SetMinionDamageUpgradeAmount(0);
    Tap("Home Tab");
    Tap("Farm Tab");
    bool shown = false;
    for (engine::Text* t : farm->GetGameObject().GetComponentsInChildren<engine::Text>())
        shown = shown || t->GetText() == "Normal egg\nhealth 60\ndamage 14\nweapon: sword";
    EXPECT_TRUE(shown);
}

TEST_F(HomeSceneTest, TheBackgroundClosesSettingsAndThenDoesNothing) {
    Tap("Settings Button");
    ASSERT_TRUE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->ActivePanel.Get(), ui->SettingsPanel.Get());
    EXPECT_TRUE(ui->ExitBackground->GetGameObject().ActiveSelf());
    run.Seconds(0.6f); // the panel has grown in
    // A tap on the dimmed background beside the panel.
    const engine::Rect panel = ui->SettingsPanel->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vector2 beside{panel.Center().x, panel.y - 40};
    events.PointerDown(engine::EventSystem::kMousePointer, beside);
    events.PointerUp(engine::EventSystem::kMousePointer, beside);
    run.Step();
    EXPECT_FALSE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->ExitBackground->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->ActivePanel.Get(), nullptr);
    // The background is gone: the next tap there reaches the home screen and nothing opens.
    events.PointerDown(engine::EventSystem::kMousePointer, beside);
    events.PointerUp(engine::EventSystem::kMousePointer, beside);
    run.Step();
    EXPECT_FALSE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->ActivePanel.Get(), nullptr);
}

// Home's music switch is the pause screen's: the same events, and the choice
// is on disk at once, so a game killed right after keeps it.
TEST_F(HomeSceneTest, MusicAtHomeReportsItsEventsAndIsSavedAtOnce) {
    engine::SoundManager::SetMuted(false);
    engine::Analytics::ClearRecorded();
    Tap("Settings Button");
    run.Seconds(0.6f);
    auto mutedOnDisk = [this] {
        std::ifstream in(data.File("prefs.json"));
        nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() && prefs.value("Sound.MasterMuted", 0) == 1;
    };
    auto custom = [] {
        std::vector<std::string> names;
        for (const auto& e : engine::Analytics::Recorded())
            if (e.kind == engine::AnalyticsEventKind::Custom)
                names.push_back(e.name);
        return names;
    };
    Tap("Music");
    EXPECT_TRUE(engine::SoundManager::IsMuted());
    EXPECT_TRUE(mutedOnDisk());
    Tap("Music");
    EXPECT_FALSE(engine::SoundManager::IsMuted());
    EXPECT_FALSE(mutedOnDisk());
    EXPECT_EQ(custom(), (std::vector<std::string>{"mute_master", "unmute_master"}));
}

// The volume sliders follow the finger at once, save when it lets go, and
// are clamped at the bar's ends; the effects slider sets the UI clicks too.
TEST_F(HomeSceneTest, TheVolumeSlidersApplyAtOnceAndSaveOnRelease) {
    Tap("Settings Button");
    run.Seconds(0.6f);
    auto* volumes = ui->SettingsPanel->GetComponent<Clutchbound::Gameplay::VolumeControl>();
    ASSERT_NE(volumes, nullptr);
    auto onDisk = [this](const char* key) {
        std::ifstream in(data.File("prefs.json"));
        nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() && prefs.contains(key) ? prefs[key].get<double>() : -1.0;
    };
    struct Case {
        engine::Slider* slider;
        engine::SoundTrack track;
        const char* key;
    };
    for (const Case& c :
         {Case{volumes->MusicSlider(), engine::SoundTrack::Music, "Sound.Volume.Music"},
          Case{volumes->EffectsSlider(), engine::SoundTrack::SoundEffects, "Sound.Volume.SoundEffects"}}) {
        ASSERT_NE(c.slider, nullptr);
        const engine::Rect bar = c.slider->GetComponent<engine::RectTransform>()->ScreenRect();
        auto at = [&bar](float share) { return engine::Vector2{bar.x + bar.width * share, bar.Center().y}; };
        events.PointerDown(engine::EventSystem::kMousePointer, at(0.25f));
        run.Step();
        EXPECT_NEAR(engine::SoundManager::Volume(c.track), 0.25f, 0.01f) << c.key;
        EXPECT_EQ(onDisk(c.key), -1.0) << "saved before the release";
        events.PointerMove(engine::EventSystem::kMousePointer, at(0.6f));
        run.Step();
        EXPECT_NEAR(engine::SoundManager::Volume(c.track), 0.6f, 0.01f) << c.key;
        events.PointerMove(engine::EventSystem::kMousePointer, at(0.1f));
        events.PointerMove(engine::EventSystem::kMousePointer, at(-0.5f)); // past the left end
        events.PointerUp(engine::EventSystem::kMousePointer, at(-0.5f));
        run.Step();
        EXPECT_EQ(engine::SoundManager::Volume(c.track), 0.0f) << c.key;
        EXPECT_EQ(onDisk(c.key), 0.0) << c.key;
    }
    EXPECT_EQ(engine::SoundManager::Volume(engine::SoundTrack::UI), 0.0f);
    EXPECT_EQ(engine::SoundManager::Volume(engine::SoundTrack::Music), 0.0f); // the effects left it be
    engine::SoundManager::SetVolume(engine::SoundTrack::Music, 1);
    engine::SoundManager::SetVolume(engine::SoundTrack::SoundEffects, 1);
    engine::SoundManager::SetVolume(engine::SoundTrack::UI, 1);
}

// Home shows the best wave ever reached and the totals of every play, read
// again each time the home screen shows; nothing before the first play.
TEST_F(HomeSceneTest, HomeShowsTheBestWaveAndTheTotalsOnceThereArePlays) {
    auto* totals = engine::FindObjectOfType<Clutchbound::Home::PlayTotals>();
    ASSERT_NE(totals, nullptr);
    EXPECT_FALSE(totals->BestWaveText()->GetGameObject().ActiveSelf());
    Clutchbound::Gameplay::PlayStats stats;
    stats.Plays = 3;
    stats.Totals.BestWave = 12;
    stats.Totals.WavesCleared = 30;
    stats.Totals.EnemiesDefeated = 1;
    stats.Totals.AlliesSummoned = {{"weak", 5}, {"strong", 2}};
    stats.Totals.CoinsEarned = 640;
    stats.Totals.SecondsPlayed = 3725;
    ASSERT_TRUE(stats.Save());
    Tap("Shop Tab");
    Tap("Home Tab");
    EXPECT_TRUE(totals->BestWaveText()->GetGameObject().ActiveSelf());
    EXPECT_EQ(totals->BestWaveText()->GetText(), "Best wave 12");
    EXPECT_EQ(totals->TotalsText()->GetText(),
              "3 plays \u00b7 30 waves \u00b7 1:02:05 played\n1 enemy \u00b7 7 allies \u00b7 0 nests\n"
              "640 coins \u00b7 0 upgrades \u00b7 best combo 0");
}

TEST_F(HomeSceneTest, ResetProgressAsksAndOnlyAYesDeletesTheRecord) {
    LocalDataManager* data = SavedCoinsAndSettingsOpen(120);
    Tap("Reset Progress");
    Tap("No");
    EXPECT_EQ(data->UserData()->Coins(), 120);
    EXPECT_TRUE(std::filesystem::exists(LocalDataManager::FilePath()));

    Tap("Reset Progress");
    Tap("Yes");
    EXPECT_EQ(data->UserData()->Coins(), 0);
    EXPECT_TRUE(data->UserData()->IsFirstPlay());
    // A fresh record is on disk at once, so no later save writes the old one back.
    EXPECT_TRUE(std::filesystem::exists(LocalDataManager::FilePath()));
    EXPECT_TRUE(log.Contains("Progress reset: the player's record was deleted"));
}

TEST_F(HomeSceneTest, TheBackKeyAnswersNoThenClosesPrivacyAndSettings) {
    auto back = [this] {
        events.Back();
        run.Step();
    };
    LocalDataManager* data = SavedCoinsAndSettingsOpen(120);
    // The reset question: No.
    Tap("Reset Progress");
    engine::GameObject* no = Find("No");
    ASSERT_NE(no, nullptr);
    back();
    run.Step();
    EXPECT_FALSE(no->ActiveInHierarchy());
    EXPECT_EQ(data->UserData()->Coins(), 120);
    EXPECT_TRUE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    // The privacy screen, then the settings.
    Tap("Privacy");
    ASSERT_TRUE(engine::PrivacyScreen::IsOpen());
    back();
    run.Frames(30);
    EXPECT_FALSE(engine::PrivacyScreen::IsOpen());
    EXPECT_TRUE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    back();
    EXPECT_FALSE(ui->SettingsPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->ExitBackground->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->ActivePanel.Get(), nullptr);
    // On the home screen itself the key does nothing.
    back();
    EXPECT_FALSE(ui->SettingsPanel->GetGameObject().ActiveSelf());
}

TEST(HomeScenePrivacy, APlayerWhosePrivacyChoiceWasLostIsAskedAgainOnce) {
    testsupport::TempDataFolder data;
    testsupport::RealAssets assets;
    // A settings file that lost its keys: the choice may have been "off".
    data.Write("prefs.json", "{}");
    for (bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "the start that found the choice lost" : "the next start");
        engine::HeadlessRunner run{1};
        engine::LogCapture log;
        Clutchbound::General::HomeScene::Register();
        engine::SceneManager::LoadScene(SceneIndex::Home);
        run.Frames(3);
        EXPECT_EQ(engine::PrivacyScreen::IsOpen(), asked);
        EXPECT_FALSE(engine::Analytics::IsRecording());
        engine::PrivacyScreen::Close();
        run.Frames(30);
        data.Restart();
    }
}

TEST_F(HomeSceneTest, PlayEntersTheGameBehindTheLoadingScreenOnTheFirstPlayLesson) {
    Tap("Play Button");
    EXPECT_TRUE(engine::SceneLoader::Current().IsLoading());
    ASSERT_TRUE(run.Until([] { return !engine::SceneLoader::Current().IsLoading(); }, 600));
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), SceneIndex::Game);
    EXPECT_EQ(HomeUIManager::Instance(), nullptr);
    // A new record: the lesson asks for its first move; the play starts after it.
    using Clutchbound::Gameplay::GameTutorialManager;
    ASSERT_TRUE(run.Until(
        [] {
            auto* lesson = GameTutorialManager::Instance();
            return lesson && lesson->CurrentRequest().has_value();
        },
        600));
    EXPECT_EQ(GameTutorialManager::Instance()->CurrentRequest()->id, 0);
    EXPECT_FALSE(Clutchbound::Gameplay::GameManager::Instance()->HasStarted());
}

// The king of a play entered as a player enters it carries the saved
// upgrades: from Home's Play, and again after the game-over panel's "Play
// again" reloads the scene. The upgrade manager is built after the stage, so
// the king used to start with the rates still at 0 (600 health, not 840).
TEST_F(HomeSceneTest, TheKingStartsEveryPlayWithTheSavedUpgrades) {
    auto* data = LocalDataManager::Instance();
    data->UserData()->SetIsFirstPlay(false);
    auto* counts = data->UserData()->UpgradeData().get();
    counts->SetMinionHealthUpgradeAmount(10);
    counts->SetPlayerHealthUpgradeAmount(10);
    counts->SetMinionDamageUpgradeAmount(10);
    counts->SetPlayerDamageUpgradeAmount(10);
    ASSERT_TRUE(data->Save());

    using namespace Clutchbound::Gameplay;
    auto playing = [this] {
        return run.Until(
            [] {
                auto* driver = GameManager::Instance();
                auto* stage = StageManager::Instance();
                return !engine::SceneLoader::Current().IsLoading() && driver && driver->HasStarted() &&
                       stage && stage->Player();
            },
            1200);
    };
    auto expectBoosted = [this](const char* entry) {
        SCOPED_TRACE(entry);
        run.Frames(2);
        const Player* king = StageManager::Instance()->Player();
        const UpgradeConfig& ratios = UpgradeManager::Instance()->Config();
        const int health = king->Config()->Health(), damage = king->Config()->Damage();
        const int boostedHealth =
            health + static_cast<int>(std::nearbyint(health * ratios.HealthUpgradeRatio * 10));
        const int boostedDamage =
            damage + static_cast<int>(std::nearbyint(damage * ratios.DamageUpgradeRatio * 10));
        ASSERT_GT(boostedHealth, health);
        EXPECT_EQ(king->MaxHealth(), boostedHealth);
        EXPECT_EQ(king->Health(), boostedHealth);
        EXPECT_EQ(king->Damage(), boostedDamage);
    };

    Tap("Play Button");
    ASSERT_TRUE(playing());
    ASSERT_EQ(engine::SceneManager::ActiveScene()->Name(), SceneIndex::Game);
    expectBoosted("entered through Play");

    // The game-over panel's button, tapped as a finger taps it.
    GameOverPanel* over = GameUIManager::Instance()->GameOverPanel();
    ASSERT_NE(over, nullptr);
    over->OpenPanel();
    run.Frames(60); // the panel stops game time: frames, not seconds
    ASSERT_NE(over->restartButton(), nullptr);
    const engine::Vector2 at =
        over->restartButton()->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    events.PointerDown(engine::EventSystem::kMousePointer, at);
    events.PointerUp(engine::EventSystem::kMousePointer, at);
    run.Step();
    ASSERT_TRUE(engine::SceneLoader::Current().IsLoading());
    ASSERT_TRUE(playing());
    expectBoosted("entered again through Play again");
}

} // namespace
