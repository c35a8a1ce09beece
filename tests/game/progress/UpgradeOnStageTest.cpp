// A purchase in the game scene reaches the fighters already on the stage at
// once: allies and the king grow, enemies do not.
#include "game/GameSceneFixture.h"
#include "game/flow/LevelManager.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"

namespace {

using namespace Clutchbound::Gameplay;

// Both suites here run the real game scene: a test calls Start, spawns fighters through the
// StageManager, buys through parts.Upgrades and compares health before and after. The second suite
// derives from this fixture and first saves a record for the scene to start from. A last plain
// test pins the rounding of Minion::Boost, on which the expected sums of the first one rest.
class UpgradeOnStageTest : public testsupport::GameSceneFixture {
protected:
    // Set in the constructor, so it holds before a test body can call Start.
    UpgradeOnStageTest() { content.Level = nullptr; }
};

TEST_F(UpgradeOnStageTest, AHealthPurchaseRaisesAlliesAndTheKingByTheirBoostAndLeavesEnemiesAlone) {
    Start(3, 1);
    StageManager& stage = *StageManager::Instance();
    auto allyRecord = StageRecords::Minion("stage/minions/ally_normal");
    auto enemyRecord = StageRecords::Minion("stage/minions/goblin");
    Minion* ally = stage.SpawnMinion(allyRecord.get());
    Minion* wounded = stage.SpawnMinion(allyRecord.get());
    Minion* enemy = stage.SpawnMinion(enemyRecord.get());
    Player* king = stage.Player();
    ASSERT_TRUE(ally && wounded && enemy && king);
    // One ally is hurt and one left whole, to tell a boost added to current health from a refill:
    // only the wounded one would show the difference.
    wounded->TakeDamage(50);
    enemy->TakeDamage(5);
    // Read after the damage and before the purchase; any later and the checks would compare the
    // new values with themselves.
    const int kingHealth = king->Health(), kingMax = king->MaxHealth();
    const int allyMax = ally->MaxHealth(), woundedHealth = wounded->Health();
    const int enemyHealth = enemy->Health(), enemyMax = enemy->MaxHealth();

    parts.LocalData->UserData()->GainCoins(1);
    ASSERT_TRUE(parts.Upgrades->TryUpgrade(UpgradeManager::UpgradeType::PlayerHealth));
    const float ratio = parts.Upgrades->Config().HealthUpgradeRatio;
    // The boost comes from the record's base health, not the fighter's present maximum, so allies
    // and king share a ratio but gain different amounts.
    const int allyBoost = Minion::Boost(ratio, allyRecord->Health());
    const int kingBoost = Minion::Boost(ratio, king->Config()->Health());
    // With a boost of zero the ally checks below would hold even if the purchase did nothing.
    ASSERT_GT(allyBoost, 0);
    EXPECT_EQ(ally->MaxHealth(), allyMax + allyBoost);
    EXPECT_EQ(ally->Health(), ally->MaxHealth());
    EXPECT_EQ(wounded->MaxHealth(), allyMax + allyBoost);
    // The wound keeps its size: current health and maximum rise by the same amount.
    EXPECT_EQ(wounded->Health(), woundedHealth + allyBoost);
    EXPECT_EQ(king->MaxHealth(), kingMax + kingBoost);
    EXPECT_EQ(king->Health(), kingHealth + kingBoost);
    EXPECT_EQ(enemy->MaxHealth(), enemyMax);
    EXPECT_EQ(enemy->Health(), enemyHealth);
}

// Records no play writes but a file can hold: counts at the top of an int,
// the last loop, a full purse. The fight runs on them with every sum held
// to the int range (the sanitizer build runs this table too).
struct ExtremeRecord {
    const char* what;
    int loop;
    int coins;
    int count;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExtremeRecord; without it a failure would print the raw bytes of the struct.
void PrintTo(const ExtremeRecord& r, std::ostream* os) {
    *os << r.what;
}

class ExtremeRecordOnStage : public UpgradeOnStageTest,
                             public ::testing::WithParamInterface<ExtremeRecord> {};

TEST_P(ExtremeRecordOnStage, FightsAndBuysWithoutWrapping) {
    const ExtremeRecord& r = GetParam();
    LaterPlayRecord();
    {
        // This runner and its manager end with the block, before Start, so the values reach the
        // scene through what Save wrote.
        engine::HeadlessRunner earlier{1};
        auto* manager = engine::GameObject::Create("LocalDataManager")
                            ->AddComponent<Brindlecap::BCLocalDataManager::LocalDataManager>();
        earlier.Frames(2);
        auto* record = manager->UserData();
        record->SetLoopCount(r.loop);
        record->GainCoins(r.coins);
        auto& counts = *record->UpgradeData();
        counts.SetRefreshRateUpgradeAmount(r.count);
        counts.SetMinionHealthUpgradeAmount(r.count);
        counts.SetMinionDamageUpgradeAmount(r.count);
        counts.SetPlayerHealthUpgradeAmount(r.count);
        counts.SetPlayerDamageUpgradeAmount(r.count);
        ASSERT_TRUE(manager->Save());
    }
    Start(3, 1);
    StageManager& stage = *StageManager::Instance();
    // The enemies as the record's loop makes them.
    const float difficulty = LevelManager::DifficultyOf(r.loop);
    // Set before the spawns below; the lambda holds its own copy of the float.
    stage.SetDifficultyProvider([difficulty] { return difficulty; });
    Minion* ally = stage.SpawnMinion(StageRecords::Minion("stage/minions/ally_strong").get());
    Minion* enemy = stage.SpawnMinion(StageRecords::Minion("stage/minions/orc_brute").get());
    ASSERT_TRUE(ally && enemy);
    // A sum that wrapped past the top of an int would show here as a negative maximum.
    EXPECT_GT(ally->MaxHealth(), 0);
    EXPECT_GE(ally->Health(), 0);
    EXPECT_GT(enemy->MaxHealth(), 0);
    for (auto type : {UpgradeManager::UpgradeType::RefreshRate, UpgradeManager::UpgradeType::PlayerHealth,
                      UpgradeManager::UpgradeType::PlayerDamage}) {
        // A wrapped price would be negative, and paying it would add coins.
        EXPECT_GE(parts.Upgrades->GetUpgradeCost(type), 1);
        // The result is left unchecked because a purse may be too small; bought or refused, the
        // coins must not fall below zero.
        parts.Upgrades->TryUpgrade(type);
        EXPECT_GE(parts.LocalData->UserData()->Coins(), 0);
    }
    EXPECT_GT(ally->MaxHealth(), 0);
    EXPECT_GT(stage.Player()->MaxHealth(), 0);
    run.Seconds(8); // they walk to each other and trade blows
    EXPECT_GE(parts.LocalData->UserData()->Coins(), 0);
}

// Tests are named by index, 0 to 3, since GoogleTest names cannot hold the spaces in the what
// texts.
INSTANTIATE_TEST_SUITE_P(Records, ExtremeRecordOnStage,
                         ::testing::Values(ExtremeRecord{"counts at the top", 0, 2147483647, 2147483647},
                                           ExtremeRecord{"the last loop", 2147483647, 100, 3},
                                           ExtremeRecord{"everything at the top", 2147483647, 2147483647,
                                                         2147483647},
                                           ExtremeRecord{"a loop past any table", 46341, 5, 46341}),
                         [](const auto& info) { return std::to_string(info.index); });

// The first two cases work as a pair: rounding halves up would turn 2.5 into 3, and cutting off
// the fraction would turn 3.5 into 3.
TEST(UpgradeBoost, AProductHalfwayBetweenTwoIntegersGoesToTheEvenOne) {
    EXPECT_EQ(Minion::Boost(0.5f, 5), 2);   // 2.5
    EXPECT_EQ(Minion::Boost(0.5f, 7), 4);   // 3.5
    EXPECT_EQ(Minion::Boost(0.25f, 10), 2); // 2.5
    EXPECT_EQ(Minion::Boost(0.1f, 50), 5);
}

} // namespace
