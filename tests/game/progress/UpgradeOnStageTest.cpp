// A purchase in the game scene reaches the fighters already on the stage at
// once: allies and the king grow, enemies do not.
#include "game/GameSceneFixture.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"

namespace {

using namespace Clutchbound::Gameplay;

class UpgradeOnStageTest : public testsupport::GameSceneFixture {
protected:
    // Leaves the level unset; the test spawns the fighters it measures itself.
    UpgradeOnStageTest() { content.Level = nullptr; }
};

TEST_F(UpgradeOnStageTest, AHealthPurchaseRaisesAlliesAndTheKingByTheirBoostAndLeavesEnemiesAlone) {
    Start(3, 1);
    StageManager& stage = *StageManager::Instance();
    // These handles are held to the end of the test, because the stage gets raw pointers and the
    // ally's base health is read again for the expected boost.
    auto allyRecord = StageRecords::Minion("stage/minions/ally_normal");
    auto enemyRecord = StageRecords::Minion("stage/minions/goblin");
    Minion* ally = stage.SpawnMinion(allyRecord.get());
    Minion* wounded = stage.SpawnMinion(allyRecord.get());
    Minion* enemy = stage.SpawnMinion(enemyRecord.get());
    Player* king = stage.Player();
    ASSERT_TRUE(ally && wounded && enemy && king);
    // A wounded ally shows whether a boost adds to current health or refills it; the full one
    // alone could not tell the two apart. The figures below are taken after the damage and before
    // the purchase.
    wounded->TakeDamage(50);
    enemy->TakeDamage(5);
    const int kingHealth = king->Health(), kingMax = king->MaxHealth();
    const int allyMax = ally->MaxHealth(), woundedHealth = wounded->Health();
    const int enemyHealth = enemy->Health(), enemyMax = enemy->MaxHealth();

    parts.LocalData->UserData()->GainCoins(1);
    // One coin is enough only at a count of zero, so the rate afterwards is exactly one ratio. The
    // king's kind is bought, yet allies grow too.
    ASSERT_TRUE(parts.Upgrades->TryUpgrade(UpgradeManager::UpgradeType::PlayerHealth));
    const float ratio = parts.Upgrades->Config().HealthUpgradeRatio;
    const int allyBoost = Minion::Boost(ratio, allyRecord->Health());
    const int kingBoost = Minion::Boost(ratio, king->Config()->Health());
    // With a boost of zero the comparisons below would hold even if nothing had changed.
    ASSERT_GT(allyBoost, 0);
    EXPECT_EQ(ally->MaxHealth(), allyMax + allyBoost);
    EXPECT_EQ(ally->Health(), ally->MaxHealth());
    EXPECT_EQ(wounded->MaxHealth(), allyMax + allyBoost);
    // The wounded ally gains the same amount as its maximum did, so the 50 points of damage stay
    // missing.
    EXPECT_EQ(wounded->Health(), woundedHealth + allyBoost);
    EXPECT_EQ(king->MaxHealth(), kingMax + kingBoost);
    EXPECT_EQ(king->Health(), kingHealth + kingBoost);
    EXPECT_EQ(enemy->MaxHealth(), enemyMax);
    EXPECT_EQ(enemy->Health(), enemyHealth);
}

// The ratios 0.5 and 0.25 are exact in binary, so these products are true halves. Rounding halves
// up would turn 2.5 into 3, and truncating would turn 3.5 into 3; both would fail here.
TEST(UpgradeBoost, AProductHalfwayBetweenTwoIntegersGoesToTheEvenOne) {
    EXPECT_EQ(Minion::Boost(0.5f, 5), 2);   // 2.5
    EXPECT_EQ(Minion::Boost(0.5f, 7), 4);   // 3.5
    EXPECT_EQ(Minion::Boost(0.25f, 10), 2); // 2.5
    EXPECT_EQ(Minion::Boost(0.1f, 50), 5);
}

} // namespace
