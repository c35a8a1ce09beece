// Upgrades: rates and prices from the record's counts, purchases, what a
// purchase tells the analytics, the speaker and the vibration motor, and what
// it recomputes above.
#include "game/progress/UpgradeManager.h"

#include "core/Singleton.h"
#include "data/LocalDataManager.h"
#include "data/NrbfFormat.h"
#include "data/SaveFile.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Analytics.h"
#include "game/progress/CurrencyManager.h"
#include "game/ui/GameUpgradeField.h"
#include "support/TempFolders.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Clutchbound::Gameplay::CurrencyManager;
using Clutchbound::Gameplay::UpgradeConfig;
using Clutchbound::Gameplay::UpgradeManager;
using Type = UpgradeManager::UpgradeType;

// Puts real managers on a headless runner with a temporary data folder, and records what a
// purchase sets off. The members are destroyed in reverse order, so the runner goes before the
// assets and the folder it was used with.
class UpgradeManagerTest : public ::testing::Test {
protected:
    // The recorded events, buzzes and sounds are static and outlive a test, so what an earlier
    // test left is cleared here.
    UpgradeManagerTest() {
        engine::Analytics::ClearRecorded();
        engine::Haptics::SetEnabled(true);
        engine::Haptics::ClearPlayed();
        engine::SoundManager::ClearPlayed();
    }
    // One test switches vibration off; switching it on again here also covers a test that stops
    // early at a failed ASSERT.
    ~UpgradeManagerTest() override { engine::Haptics::SetEnabled(true); }

    // The record loads on the first frame; the manager computes its rates after.
    void Start() {
        data = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        upgrades = engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
        // The ratios and the recompute steps must be in place before the frames below run, because
        // the first rates are computed and the first round of steps is called during them.
        upgrades->SetConfig(config);
        upgrades->SetUpgradeSuccess("upgrade_success");
        upgrades->SetRecompute(Recording());
        run.Frames(3);
        // The start-up round (every step once, on the first rates); the
        // tests below are about what a purchase asks.
        EXPECT_EQ(steps.size(), 5u);
        steps.clear();
    }
    // Each recompute step as it runs, with the rates it sees.
    UpgradeManager::Recompute Recording() {
        // Each step appends a label and the rates read at the moment it is called, not when it is
        // set up. The list therefore shows both the order of the steps and how far the purchase
        // had got at each one.
        UpgradeManager::Recompute recompute;
        recompute.RefreshCooldowns = [this] { steps.push_back("cooldowns " + Rates()); };
        recompute.AlliedMinionHealth = [this] { steps.push_back("minion health " + Rates()); };
        recompute.PlayerHealth = [this] { steps.push_back("king health " + Rates()); };
        recompute.AlliedMinionDamage = [this] { steps.push_back("minion damage " + Rates()); };
        recompute.PlayerDamage = [this] { steps.push_back("king damage " + Rates()); };
        return recompute;
    }
    // Gives the five rates as whole percents in the order of the enum: refresh rate, minion
    // health, minion damage, king health, king damage. Two health purchases at a ratio of 0.1 read
    // "0,20,0,20,0". Adding 0.5 rounds to the nearest percent, since a float product just under 30
    // would otherwise be cut to 29.
    std::string Rates() const {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += (i ? "," : "") +
                   std::to_string(static_cast<int>(upgrades->GetUpgradeValue(Type(i)) * 100 + 0.5f));
        return out;
    }
    // Needs data to be set and the record to be loaded, so tests call it only after Start().
    Brindlecap::BCLocalDataManager::UserData& Record() { return *data->UserData(); }
    // Keeps only the events of the custom kind, in the order they were sent, as copies that later
    // events do not change.
    std::vector<engine::AnalyticsEvent> Custom() const {
        std::vector<engine::AnalyticsEvent> events;
        for (const auto& e : engine::Analytics::Recorded())
            if (e.kind == engine::AnalyticsEventKind::Custom)
                events.push_back(e);
        return events;
    }

    testsupport::TempDataFolder folder;
    testsupport::RealAssets assets;
    engine::HeadlessRunner run{1};
    engine::LogCapture log;
    // The ratios per upgrade, for refresh rate, health and damage in that order. They all differ,
    // so a rate computed with the wrong one shows up in the percents: one purchase gives 20, 10 or
    // 25.
    UpgradeConfig config{0.2f, 0.1f, 0.25f};
    LocalDataManager* data = nullptr;
    UpgradeManager* upgrades = nullptr;
    // Filled by the callbacks of Recording(); Start() empties it once the start-up round is done.
    std::vector<std::string> steps;
};

TEST_F(UpgradeManagerTest, ANewRecordPricesEveryKindAtOneWithNoBonusAndRefusesUnknownKinds) {
    Start();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(upgrades->GetUpgradeValue(Type(i)), 0) << i;
        // The price is the count plus one, so a count of zero costs one coin.
        EXPECT_EQ(upgrades->GetUpgradeCost(Type(i)), 1) << i;
    }
    // The values just outside the five kinds, one on each side.
    for (int bad : {-1, 5}) {
        EXPECT_EQ(upgrades->GetUpgradeValue(Type(bad)), -1);
        EXPECT_EQ(upgrades->GetUpgradeCost(Type(bad)), -1);
    }
    // Two bad kinds, each asked for its value and its price, make four messages. The count is
    // taken before the purchase below, which may add its own.
    EXPECT_EQ(log.Count("Upgrade type not found"), 4);
    // A kind without a price is never bought, and never pays out a negative price.
    Record().GainCoins(5);
    // The price of an unknown kind is -1, which a balance of 5 would cover; paying it would raise
    // the balance to 6. The coins must therefore still be 5 afterwards.
    EXPECT_FALSE(upgrades->TryUpgrade(Type(7)));
    EXPECT_EQ(Record().Coins(), 5);
    EXPECT_TRUE(Custom().empty());
}

// Counts at the top of an int (a record edited, or a flipped bit): the
// prices and the counts stop there instead of wrapping to a negative price
// that any balance pays, and the rates stay finite.
TEST_F(UpgradeManagerTest, CountsAtTheTopOfAnIntPriceAndBuyWithoutWrapping) {
    constexpr int top = std::numeric_limits<int>::max();
    auto stored = std::make_shared<Clutchbound::General::Data::Save::UpgradeData>();
    stored->SetRefreshRateUpgradeAmount(top);
    stored->SetMinionHealthUpgradeAmount(top);
    stored->SetPlayerHealthUpgradeAmount(top);
    // One below the top, the next price is exactly the top, while a count already at the top would
    // need one more than an int holds. Both must give the same price.
    stored->SetMinionDamageUpgradeAmount(top - 1);
    stored->SetPlayerDamageUpgradeAmount(top - 1);
    // The record is written before Start(), so that the manager loads these counts on its first
    // frame. The folder has to exist before the file can be written.
    std::filesystem::create_directories(std::filesystem::path(LocalDataManager::FilePath()).parent_path());
    std::string error;
    ASSERT_TRUE(Brindlecap::BCLocalDataManager::SaveFile::WriteDurably(
        LocalDataManager::FilePath(),
        Brindlecap::BCLocalDataManager::Nrbf::Save(
            Brindlecap::BCLocalDataManager::UserData::FromFields(1, false, 0, 0, 0, stored)),
        error))
        << error;
    Start();
    auto counts = Record().UpgradeData();
    for (Type type : {Type::RefreshRate, Type::MinionHealth, Type::PlayerHealth, Type::MinionDamage}) {
        EXPECT_EQ(upgrades->GetUpgradeCost(type), top) << static_cast<int>(type);
        EXPECT_TRUE(std::isfinite(upgrades->GetUpgradeValue(type))) << static_cast<int>(type);
        // The smallest ratio here, 0.1, times 2147483647 is about 2.1e8, well above this bound,
        // while a wrapped count would give a negative rate.
        EXPECT_GT(upgrades->GetUpgradeValue(type), 1e7f) << static_cast<int>(type);
    }
    Record().GainCoins(top - 1);
    EXPECT_FALSE(upgrades->TryUpgrade(Type::PlayerHealth)) << "one coin short of the price";
    // The balance is one below the top, so five more coins would pass the end of an int by four.
    Record().GainCoins(5); // stops at the top
    EXPECT_EQ(Record().Coins(), top);
    // Price and balance are both at the top, so the purchase goes through and leaves zero coins.
    ASSERT_TRUE(upgrades->TryUpgrade(Type::RefreshRate));
    EXPECT_EQ(counts->RefreshRateUpgradeAmount(), top) << "the count stays at the top";
    EXPECT_EQ(Record().Coins(), 0);
    EXPECT_EQ(Custom().back().properties.at("upgrade_amount"), top);
    // The rate is about 4.3e8, which is 4.3e10 percent and more than an int holds, so the label
    // shows the largest int instead.
    EXPECT_EQ(
        Clutchbound::Gameplay::GameUpgradeField::ValueLabel(upgrades->GetUpgradeValue(Type::RefreshRate)),
        "+2147483647%");
}

// A ratio is a fraction per upgrade; past ten (+1000 % each) it is no design,
// and 3e38 made every rate infinite and every boost undefined.
TEST(UpgradeConfigRecord, RatiosOutsideZeroToTenAreRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* problem; // "" when the record reads
    } cases[] = {
        {R"({"RefreshRateUpgradeRatio": 0.2, "HealthUpgradeRatio": 0.1, "DamageUpgradeRatio": 10})", ""},
        {R"({"RefreshRateUpgradeRatio": 0.2, "HealthUpgradeRatio": 0.1, "DamageUpgradeRatio": 3e38})",
         "/DamageUpgradeRatio: must be at most 10"},
        {R"({"RefreshRateUpgradeRatio": 10.5, "HealthUpgradeRatio": 0.1, "DamageUpgradeRatio": 0.1})",
         "/RefreshRateUpgradeRatio: must be at most 10"},
        {R"({"RefreshRateUpgradeRatio": 0.2, "HealthUpgradeRatio": -0.1, "DamageUpgradeRatio": 0.1})",
         "/HealthUpgradeRatio: must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine::RecordDocument::Parse(c.text, "assets/data/progress/upgrades.json")
                .Root()
                .As<UpgradeConfig>();
            // Reached only when the record was read without an exception, so a case that should
            // have been refused fails here.
            EXPECT_STREQ(c.problem, "");
        } catch (const engine::ContentError& e) {
            // The whole message is compared: the file's name, the path of the field and the rule
            // it breaks. A case that should read fails here if it throws, because its expected
            // problem is empty.
            EXPECT_EQ(std::string(e.what()), std::string("assets/data/progress/upgrades.json: ") + c.problem);
        }
    }
}

// Minion and king health are sold as one upgrade: buying either kind raises both counts, so their
// prices climb together.
TEST_F(UpgradeManagerTest, ThreeHealthPurchasesRaiseBothHealthCountsAndPriceTheNextAtFour) {
    Start();
    Record().GainCoins(100);
    ASSERT_TRUE(upgrades->TryUpgrade(Type::MinionHealth));
    ASSERT_TRUE(upgrades->TryUpgrade(Type::PlayerHealth));
    ASSERT_TRUE(upgrades->TryUpgrade(Type::MinionHealth));
    const auto& counts = *Record().UpgradeData();
    EXPECT_EQ(counts.MinionHealthUpgradeAmount(), 3);
    EXPECT_EQ(counts.PlayerHealthUpgradeAmount(), 3);
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::MinionHealth), 4);
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::PlayerHealth), 4);
    EXPECT_FLOAT_EQ(upgrades->MinionHealthBoostRate(), 3 * config.HealthUpgradeRatio);
    EXPECT_FLOAT_EQ(upgrades->PlayerHealthBoostRate(), 3 * config.HealthUpgradeRatio);
    // The prices were 1, 2 and 3, whichever of the two kinds was asked for, so 94 coins are left.
    EXPECT_EQ(Record().Coins(), 100 - 1 - 2 - 3);
    // Each step sees the rate it recomputes already raised, the other not yet.
    EXPECT_EQ(steps, (std::vector<std::string>{"minion health 0,10,0,0,0", "king health 0,10,0,10,0",
                                               "minion health 0,20,0,10,0", "king health 0,20,0,20,0",
                                               "minion health 0,30,0,20,0", "king health 0,30,0,30,0"}));
    auto events = Custom();
    ASSERT_EQ(events.size(), 3u);
    // The coins spent so far are the sum 1 + 2 + ... + (i + 1), which is (i + 1)(i + 2) / 2. For i
    // = 2 that is 6, so the events report 99, 97 and 94 coins left.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].name, "upgrade_health");
        EXPECT_EQ(events[i].properties,
                  (std::map<std::string, int>{{"upgrade_amount", i + 1},
                                              {"spend_coins", i + 1},
                                              {"coins_left", 100 - (i + 1) * (i + 2) / 2}}));
    }
}

TEST_F(UpgradeManagerTest, BuyingKingDamageIsBuyingMinionDamage) {
    Start();
    Record().GainCoins(10);
    // The king's kind is bought first and the minions' second, yet the steps below run in the same
    // order both times: minion damage, then king damage.
    ASSERT_TRUE(upgrades->TryUpgrade(Type::PlayerDamage));
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::MinionDamage), upgrades->GetUpgradeCost(Type::PlayerDamage));
    ASSERT_TRUE(upgrades->TryUpgrade(Type::MinionDamage));
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::MinionDamage), 3);
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::PlayerDamage), 3);
    EXPECT_EQ(steps, (std::vector<std::string>{"minion damage 0,0,25,0,0", "king damage 0,0,25,0,25",
                                               "minion damage 0,0,50,0,25", "king damage 0,0,50,0,50"}));
    auto events = Custom();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "upgrade_damage");
    EXPECT_EQ(events[1].name, "upgrade_damage");
    EXPECT_EQ(events[0].properties,
              (std::map<std::string, int>{{"upgrade_amount", 1}, {"spend_coins", 1}, {"coins_left", 9}}));
    EXPECT_EQ(events[1].properties,
              (std::map<std::string, int>{{"upgrade_amount", 2}, {"spend_coins", 2}, {"coins_left", 7}}));
    // The damage pair must leave the health pair alone.
    EXPECT_EQ(Record().UpgradeData()->MinionHealthUpgradeAmount(), 0);
}

TEST_F(UpgradeManagerTest, APurchaseWithExactlyThePriceLeavesNothingAndSoundsAndBuzzesSoftly) {
    Start();
    Record().GainCoins(1);
    // Clears the buzzes recorded up to here, so that the single one counted below belongs to the
    // purchase.
    engine::Haptics::ClearPlayed();
    ASSERT_TRUE(upgrades->TryUpgrade(Type::RefreshRate));
    EXPECT_EQ(Record().Coins(), 0);
    // The refresh rate has no partner kind, so only one step runs, and it already sees the raised
    // rate of 20 percent.
    EXPECT_EQ(steps, std::vector<std::string>{"cooldowns 20,0,0,0,0"});
    ASSERT_EQ(Custom().size(), 1u);
    EXPECT_EQ(Custom()[0].name, "upgrade_refresh_rate");
    EXPECT_EQ(Custom()[0].properties,
              (std::map<std::string, int>{{"upgrade_amount", 1}, {"spend_coins", 1}, {"coins_left", 0}}));
    ASSERT_FALSE(engine::SoundManager::Played().empty());
    // Only the last sound is looked at, so others played earlier do not disturb the check.
    const auto& sound = engine::SoundManager::Played().back();
    EXPECT_EQ(sound.clip, "upgrade_success");
    EXPECT_FLOAT_EQ(sound.volume, 0.4f);
    EXPECT_EQ(sound.track, engine::SoundTrack::UI);
    ASSERT_EQ(engine::Haptics::Played().size(), 1u);
    EXPECT_EQ(engine::Haptics::Played()[0].name, "SoftImpact");
    // The record is not saved by the purchase: the panel's row does that.
    EXPECT_EQ(engine::Analytics::Recorded().size(), 1u);
}

TEST_F(UpgradeManagerTest, ARefusedPurchaseOnlyBuzzesAWarning) {
    Start();
    Record().GainCoins(1);
    // Spends the only coin and raises the price to 2, which sets up the refusal.
    ASSERT_TRUE(upgrades->TryUpgrade(Type::MinionDamage));
    // The successful purchase has just buzzed and played its sound; without clearing both, the
    // checks below would count them as part of the refusal.
    engine::Haptics::ClearPlayed();
    engine::SoundManager::ClearPlayed();
    EXPECT_FALSE(upgrades->TryUpgrade(Type::MinionDamage)); // costs 2 now
    EXPECT_EQ(Record().Coins(), 0);
    EXPECT_EQ(Record().UpgradeData()->MinionDamageUpgradeAmount(), 1);
    ASSERT_EQ(engine::Haptics::Played().size(), 1u);
    EXPECT_EQ(engine::Haptics::Played()[0].name, "Warning");
    EXPECT_TRUE(engine::SoundManager::Played().empty());
    // The one event is from the first purchase, as the analytics are not cleared in between; the
    // refusal adds none.
    EXPECT_EQ(Custom().size(), 1u);
}

TEST_F(UpgradeManagerTest, WithVibrationOffAPurchaseIsNotFelt) {
    Start();
    Record().GainCoins(1);
    // Switched off only after Start() and before the record of buzzes is cleared, so anything
    // found at the end was played while vibration was off.
    engine::Haptics::SetEnabled(false);
    engine::Haptics::ClearPlayed();
    ASSERT_TRUE(upgrades->TryUpgrade(Type::MinionHealth));
    // The coin is gone, so this attempt is refused; the test thus covers the warning buzz as well
    // as the soft one.
    EXPECT_FALSE(upgrades->TryUpgrade(Type::MinionHealth));
    EXPECT_TRUE(engine::Haptics::Played().empty());
}

TEST_F(UpgradeManagerTest, RatesWaitForTheRecordAndComeFromItsSavedCounts) {
    {
        // An earlier play with its own runner. The block ends it before the managers below are
        // made, so the counts come back through the saved file.
        engine::HeadlessRunner first{1};
        auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
        first.Frames(2);
        auto& counts = *manager->UserData()->UpgradeData();
        counts.SetRefreshRateUpgradeAmount(2);
        counts.SetMinionDamageUpgradeAmount(4);
        counts.SetPlayerDamageUpgradeAmount(4);
        ASSERT_TRUE(manager->Save());
    }
    // Built by hand instead of through Start(), which would clear the start-up steps this test is
    // about. Nothing is bought, so no currency manager is needed.
    data = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    upgrades = engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    upgrades->SetConfig(config);
    upgrades->SetRecompute(Recording());
    // No frame has run since the managers were made, so the record is not loaded and the rate is
    // still zero.
    EXPECT_EQ(upgrades->RefreshRateReduceRate(), 0);
    run.Frames(3);
    // Two refresh upgrades at 0.2 give 40 percent and four damage upgrades at 0.25 give 100, for
    // minions and king alike.
    EXPECT_EQ(Rates(), "40,0,100,0,100");
    // Once the rates are first computed, everything that read them before
    // (the king and the groups, built first) computes again, once.
    EXPECT_EQ(steps, (std::vector<std::string>{"cooldowns 40,0,100,0,100", "minion health 40,0,100,0,100",
                                               "minion damage 40,0,100,0,100", "king health 40,0,100,0,100",
                                               "king damage 40,0,100,0,100"}));
    // The prices also follow the saved counts: four damage upgrades make the next cost 5, and two
    // refresh upgrades make it cost 3.
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::PlayerDamage), 5);
    EXPECT_EQ(upgrades->GetUpgradeCost(Type::RefreshRate), 3);
}

} // namespace
