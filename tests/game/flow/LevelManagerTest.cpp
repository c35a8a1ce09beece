// The level's progression over the real game scene: wave numbers, the
// analytics it sends, checkpoints and loops in the record, the upgrade panel
// between waves, the restart at the checkpoint; and the difficulty table.
#include "game/flow/LevelManager.h"

#include "engine/audio/SoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/flow/Level.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/SpawnArea.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/Unit.h"
#include "game/stage/UnitConfig.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/LevelClearedBanner.h"

#include <cstdio>

namespace {

using namespace Clutchbound::Gameplay;
using Brindlecap::BCLocalDataManager::LocalDataManager;

TEST(LevelDifficulty, TheMultiplierOfEachLoopMatchesTheTableInSinglePrecision) {
    const float table[] = {1,         1.5f,    1.679687f, 1.727960f, 2.216169f,
                           2.752866f, 3.0925f, 3.830889f, 4.717689f};
    for (int loop = 0; loop <= 8; ++loop) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.6f", LevelManager::DifficultyOf(loop));
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.6f", table[loop]);
        EXPECT_STREQ(shown, expected) << "loop " << loop;
    }
    EXPECT_EQ(LevelManager::DifficultyOf(-1), 1);
}

class LevelManagerTest : public testsupport::GameSceneFixture {
protected:
    LevelManagerTest() { engine::Analytics::ClearRecorded(); }

    // A unit wave of `goblins` goblins in one group after 0.2 s.
    static std::shared_ptr<const Wave> Goblins(int goblins, bool checkpoint = false) {
        auto wave = std::make_shared<UnitWave>();
        wave->SetIsCheckpoint(checkpoint);
        UnitWave::UnitGroup group;
        group.SpawnCooldown = 0.2f;
        for (int i = 0; i < goblins; ++i)
            group.Minions.push_back(StageRecords::Minion("stage/minions/goblin"));
        wave->UnitGroups().push_back(group);
        return wave;
    }
    void Play(std::vector<std::shared_ptr<const Wave>> waves) {
        auto authored = std::make_shared<Clutchbound::Gameplay::Level>();
        authored->Waves() = std::move(waves);
        content.Level = authored;
        Start(3, 1);
    }
    // Writes a record as an earlier play left it.
    void Saved(int loop, int checkpoint) {
        engine::HeadlessRunner earlier{1};
        auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
        earlier.Frames(2);
        manager->UserData()->SetIsFirstPlay(false);
        manager->UserData()->SetLoopCount(loop);
        manager->UserData()->SetCheckPointIndex(checkpoint);
        ASSERT_TRUE(manager->Save());
    }

    LevelManager& Levels() { return *parts.Level; }
    const Brindlecap::BCLocalDataManager::UserData& Record() { return *parts.LocalData->UserData(); }
    std::vector<engine::AnalyticsEvent> Events(const std::string& name) const {
        std::vector<engine::AnalyticsEvent> found;
        for (const auto& e : engine::Analytics::Recorded())
            if (e.name == name)
                found.push_back(e);
        return found;
    }
    std::string Banner() { return parts.UI->waveInfo()->GetText(); }
    std::size_t Enemies() const { return Unit::Units.Count(Faction::Enemy); }
    void KillEnemies() {
        std::vector<Unit*> enemies;
        if (const UnitSet* set = Unit::Units.Find(Faction::Enemy))
            set->CopyTo(enemies);
        for (Unit* enemy : enemies)
            enemy->TakeDamage(1000000);
    }
    bool UpgradePanelOpen() { return parts.UI->UpgradePanel()->GetGameObject().ActiveSelf(); }
    // Steps until wave_start has been sent `count` times in all.
    void UntilWaveStart(std::size_t count) {
        ASSERT_TRUE(run.Until([&] { return Events("wave_start").size() >= count; }, 60 * 30));
    }
    // Lets the wave's goblins appear, kills them, and waits for the upgrade panel.
    void ClearWave() {
        ASSERT_TRUE(run.Until([&] { return Enemies() > 0 || UpgradePanelOpen(); }, 60 * 5));
        KillEnemies();
        ASSERT_TRUE(run.Until([&] { return UpgradePanelOpen(); }, 60 * 10));
    }
    void CloseUpgrades() { parts.UI->UpgradePanel()->ClosePanel(); }
};

TEST_F(LevelManagerTest, ThreeWavesWithACheckpointInTheMiddleCountOnIntoTheNextLoop) {
    Play({Goblins(1), Goblins(2, true), Goblins(1)});
    EXPECT_EQ(Levels().LoopCount(), 0);
    EXPECT_EQ(Levels().DifficultyMultiplier(), 1);
    for (int number = 1; number <= 3; ++number) {
        UntilWaveStart(static_cast<std::size_t>(number));
        run.Step();
        EXPECT_EQ(Banner(), "Wave " + std::to_string(number));
        EXPECT_EQ(Events("wave_start").back().properties,
                  (std::map<std::string, int>{{"wave", number}, {"loop", 0}}));
        ClearWave();
        if (number == 2) {
            EXPECT_EQ(Record().CheckPointIndex(), 1);
            EXPECT_EQ(Banner(), "Checkpoint Cleared!");
        }
        CloseUpgrades();
    }
    UntilWaveStart(4);
    ASSERT_EQ(Events("loop_increase").size(), 1u);
    EXPECT_EQ(Events("loop_increase")[0].properties, (std::map<std::string, int>{{"loop", 1}}));
    EXPECT_EQ(Record().CheckPointIndex(), 0);
    EXPECT_EQ(Record().LoopCount(), 1);
    EXPECT_EQ(Levels().LoopCount(), 1);
    EXPECT_FLOAT_EQ(Levels().DifficultyMultiplier(), 1.5f);
    EXPECT_EQ(Events("wave_start").back().properties, (std::map<std::string, int>{{"wave", 1}, {"loop", 1}}));
    run.Step();
    EXPECT_EQ(Banner(), "Wave 4");
}

TEST_F(LevelManagerTest, ANewPlayResumesAtTheSavedCheckpointOfTheSavedLoop) {
    Saved(2, 1);
    Play({Goblins(1), Goblins(1, true), Goblins(1), Goblins(1)});
    EXPECT_EQ(Levels().LoopCount(), 2);
    EXPECT_EQ(Levels().CurrentWaveIndex(), 1);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.6f", Levels().DifficultyMultiplier());
    EXPECT_STREQ(shown, "1.679687");
    UntilWaveStart(1);
    run.Step();
    EXPECT_EQ(Banner(), "Wave " + std::to_string(2 + 2 * 4));
    EXPECT_EQ(Events("wave_start")[0].properties, (std::map<std::string, int>{{"wave", 2}, {"loop", 2}}));
}

// A checkpoint the level cannot play from crashed the game at every start
// (one before the first wave: a read before the list) or left the level
// standing still for good (one past its end). Each is played from the
// nearest checkpoint there is, with a warning naming the field.
struct StoredCheckpoint {
    int stored;
    bool checkpoints; // the level's second and third waves are checkpoints
    int played;
};
void PrintTo(const StoredCheckpoint& c, std::ostream* os) {
    *os << c.stored << (c.checkpoints ? " with checkpoints" : " without checkpoints");
}

class LevelCheckpointTest : public LevelManagerTest,
                            public ::testing::WithParamInterface<StoredCheckpoint> {};

TEST_P(LevelCheckpointTest, IsPlayedFromTheNearestOneTheLevelHasWithAWarning) {
    const StoredCheckpoint& c = GetParam();
    Saved(0, c.stored);
    log.Clear();
    Play({Goblins(1), Goblins(1, c.checkpoints), Goblins(1, c.checkpoints), Goblins(1)});
    EXPECT_EQ(Levels().CurrentWaveIndex(), c.played);
    EXPECT_EQ(Record().CheckPointIndex(), c.played);
    const std::string warning = "The save record's CheckPointIndex " + std::to_string(c.stored) +
                                " is out of range; it is played as " + std::to_string(c.played);
    EXPECT_EQ(log.Count(warning), c.stored == c.played ? 0 : 1);
    UntilWaveStart(1);
    EXPECT_EQ(Events("wave_start")[0].properties,
              (std::map<std::string, int>{{"wave", c.played + 1}, {"loop", 0}}));
    ClearWave();
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LevelCheckpointTest,
    ::testing::Values(StoredCheckpoint{-1, true, 0}, StoredCheckpoint{-2147483647 - 1, true, 0},
                      StoredCheckpoint{4, true, 2}, // one past the end: the last checkpoint
                      StoredCheckpoint{2147483647, true, 2},
                      // without checkpoints: the first wave
                      StoredCheckpoint{9, false, 0},
                      StoredCheckpoint{3, true, 3})); // inside the level: as stored

// The last loop a record can hold: its difficulty, its wave numbers and the
// next loop stay in range (the square of the loop and the wave number
// wrapped).
TEST_F(LevelManagerTest, TheHighestLoopARecordCanHoldIsPlayedWithoutWrapping) {
    EXPECT_GT(LevelManager::DifficultyOf(2147483647), 1e17f);
    EXPECT_GT(LevelManager::DifficultyOf(46341), LevelManager::DifficultyOf(46340));
    Saved(2147483647, 0);
    Play({Goblins(1)});
    EXPECT_GT(Levels().DifficultyMultiplier(), 1e17f);
    UntilWaveStart(1);
    run.Step();
    EXPECT_EQ(Banner(), "Wave 2147483648");
    ASSERT_TRUE(run.Until([&] { return Enemies() > 0; }, 60 * 5));
    std::vector<Unit*> enemies;
    Unit::Units.Find(Faction::Enemy)->CopyTo(enemies);
    EXPECT_EQ(enemies[0]->Health(), 2147483647) << "the health stops at the int's end";
    enemies[0]->TakeDamage(2147483647);
    ASSERT_TRUE(run.Until([&] { return UpgradePanelOpen(); }, 60 * 10));
    CloseUpgrades();
    UntilWaveStart(2);
    EXPECT_EQ(Levels().LoopCount(), 2147483647);
    EXPECT_EQ(Record().LoopCount(), 2147483647);
}

TEST_F(LevelManagerTest, TheUpgradePanelHoldsTheLevelBetweenWavesOnly) {
    Play({Goblins(1), Goblins(1)});
    UntilWaveStart(1);
    // Opened by the player in the middle of a wave: the wave goes on.
    parts.UI->upgradeButton()->OnClick().Invoke();
    ASSERT_TRUE(UpgradePanelOpen());
    ASSERT_TRUE(run.Until([&] { return Enemies() > 0; }, 60 * 5));
    KillEnemies();
    // Between waves it opens anew and the level waits for it, however long.
    ASSERT_TRUE(run.Until([&] { return UpgradePanelOpen(); }, 60 * 5));
    run.Seconds(20);
    EXPECT_EQ(Events("wave_start").size(), 1u);
    EXPECT_EQ(Levels().CurrentWaveIndex(), 0);
    CloseUpgrades();
    // Then the march of 4 s, and the next wave.
    run.Seconds(3.9f);
    EXPECT_EQ(Events("wave_start").size(), 1u);
    UntilWaveStart(2);
    EXPECT_EQ(Levels().CurrentWaveIndex(), 1);
}

// The lesson's last line is still standing when the first wave's own line
// is due: the wave waits for it instead of cutting it off after a word.
TEST_F(LevelManagerTest, AWavesLineWaitsForTheKingsLineStillStanding) {
    auto speaking = std::const_pointer_cast<Wave>(Goblins(1));
    auto speech = std::make_shared<Speech>();
    speech->PossibleTexts = {"On to the next wave!"};
    speaking->SetPlayerSpeech(speech);
    Play({Goblins(1), speaking});
    UntilWaveStart(1);
    ClearWave();
    Player* king = parts.Stage.King;
    ASSERT_NE(king, nullptr);
    const std::string standing = "Let's summon more troops, many more of them!";
    king->Talk(standing);
    CloseUpgrades(); // the march of 4 s is shorter than the line
    float whole = -1, next = -1;
    for (int i = 0; i < 60 * 20 && next < 0; ++i) {
        run.Step();
        const std::string& shown = king->speechText()->GetText();
        if (whole < 0 && shown == standing)
            whole = engine::Time::GameTime();
        if (shown == "On to the next wave!")
            next = engine::Time::GameTime();
    }
    ASSERT_GT(whole, 0) << "the standing line never showed whole";
    ASSERT_GT(next, 0);
    EXPECT_GE(next - whole, Player::HoldSeconds(standing));
}

TEST_F(LevelManagerTest, AnEmptyEntryGoesStraightToTheUpgradePanelAndAnEmptyLevelEndsAtOnce) {
    Play({nullptr, Goblins(1)});
    UntilWaveStart(1);
    run.Step();
    EXPECT_TRUE(UpgradePanelOpen());
    EXPECT_EQ(Banner(), "");
    EXPECT_EQ(Enemies(), 0u);
    EXPECT_EQ(Events("wave_start")[0].properties, (std::map<std::string, int>{{"wave", 1}, {"loop", 0}}));

    Levels().ReturnToCheckpoint();
    auto empty = std::make_shared<Clutchbound::Gameplay::Level>();
    Levels().StartLevel(empty.get());
    run.Seconds(1);
    EXPECT_FALSE(Levels().IsRunning());
    EXPECT_EQ(Events("wave_start").size(), 1u);
}

TEST_F(LevelManagerTest, ARestartLeavesTheWavesSpawnRoutineRunningOnTheStage) {
    auto wave = std::make_shared<UnitWave>();
    for (float cooldown : {0.2f, 3.0f}) {
        UnitWave::UnitGroup group;
        group.SpawnCooldown = cooldown;
        group.Minions = {StageRecords::Minion("stage/minions/goblin")};
        wave->UnitGroups().push_back(group);
    }
    Play({wave});
    UntilWaveStart(1);
    ASSERT_TRUE(run.Until([&] { return Enemies() == 1; }, 60 * 5));
    Levels().ReturnToCheckpoint();
    EXPECT_EQ(Enemies(), 0u);
    // The old routine's second group still comes, 3 s after its first, beside
    // the first group of the wave played again (whose second comes later).
    run.Seconds(3.1f);
    EXPECT_EQ(Enemies(), 2u);
}

TEST_F(LevelManagerTest, ARestartAtTheCheckpointRemovesTheEnemiesWithoutCoinsAndPlaysTheCheckpointAgain) {
    Saved(0, 1);
    Play({Goblins(1), Goblins(3, true)});
    UntilWaveStart(1);
    ASSERT_TRUE(run.Until([&] { return Enemies() == 3; }, 60 * 5));
    const int coins = Record().Coins();
    int deaths = 0;
    StageManager& stage = *StageManager::Instance();
    stage.UnitDied().Add([&deaths](Unit&, int) { ++deaths; });
    // An ally far out on the field.
    auto allyRecord = StageRecords::Minion("stage/minions/ally_normal");
    Minion* ally = stage.SpawnMinion(allyRecord.get(), {6, stage.AllySpawnArea()->GetRandomPoint().y, 0});
    Levels().ReturnToCheckpoint();
    EXPECT_EQ(Enemies(), 0u);
    EXPECT_EQ(deaths, 0); // no death, so no coins and no death effect
    EXPECT_FALSE(Levels().IsRunning());
    run.Step();
    EXPECT_TRUE(Levels().IsRunning());
    EXPECT_EQ(Levels().CurrentWaveIndex(), 1);
    // Half a second later the checkpoint wave begins again.
    UntilWaveStart(2);
    EXPECT_EQ(Events("wave_start").back().properties, (std::map<std::string, int>{{"wave", 2}, {"loop", 0}}));
    // The ally flew back to its side's area (moved on by 2 - its reach).
    const engine::Vector3 home = stage.AllySpawnArea()->GetTransform().Position();
    const float reachShift = 2 - allyRecord->AttackRange();
    EXPECT_NEAR(ally->GetTransform().Position().x, home.x + stage.AllySpawnArea()->offset().x + reachShift,
                stage.AllySpawnArea()->area().x / 2 + 0.01f);
    ClearWave();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(Record().Coins(), coins + 3 * StageRecords::Minion("stage/minions/goblin")->CoinsOnDeath());
}

TEST_F(LevelManagerTest, TheLastWaveOfALoopIsCelebratedBeforeTheUpgradePanelOnceALoop) {
    Play({Goblins(1), Goblins(1)});
    LevelClearedBanner& banner = *parts.UI->LevelCleared();
    auto fanfares = [] {
        int n = 0;
        for (const auto& played : engine::SoundManager::Played())
            n += played.clip == LevelClearedBanner::kSound;
        return n;
    };
    engine::SoundManager::ClearPlayed();
    UntilWaveStart(1);
    ClearWave(); // the first wave: no celebration
    EXPECT_FALSE(banner.IsPlaying());
    EXPECT_EQ(fanfares(), 0);
    CloseUpgrades();
    for (int loop = 2; loop <= 3; ++loop) {
        SCOPED_TRACE(loop);
        UntilWaveStart(static_cast<std::size_t>(2 * loop - 2));
        ASSERT_TRUE(run.Until([&] { return Enemies() > 0; }, 60 * 5));
        KillEnemies();
        ASSERT_TRUE(run.Until([&] { return banner.IsPlaying(); }, 60 * 3));
        EXPECT_GT(banner.GetParts().confetti->ParticleCount(), 0);
        run.Seconds(1.5f);
        // The player sees the moment before the shop opens, and the loop
        // counts on only after the march, as before.
        EXPECT_FALSE(UpgradePanelOpen());
        EXPECT_EQ(banner.GetParts().title->GetText(), "Level cleared!");
        EXPECT_EQ(banner.GetParts().line->GetText(),
                  "Loop " + std::to_string(loop) + ": the enemies grow stronger");
        EXPECT_EQ(Events("loop_increase").size(), static_cast<std::size_t>(loop - 2));
        EXPECT_EQ(fanfares(), loop - 1);
        ASSERT_TRUE(run.Until([&] { return UpgradePanelOpen(); }, 60 * 5));
        EXPECT_FALSE(banner.IsPlaying());
        CloseUpgrades();
        ClearWave(); // the loop's first wave again: no celebration
        EXPECT_EQ(fanfares(), loop - 1);
        CloseUpgrades();
    }
}

// The play ends in the frame the wave's last enemy dies: by running out of
// moves (true) or by the king's death (false).
class EndedPlayTest : public LevelManagerTest, public ::testing::WithParamInterface<bool> {
protected:
    ~EndedPlayTest() override { engine::Time::SetTimeScale(1); }
};

TEST_P(EndedPlayTest, AWaveClearedAsThePlayEndsOpensNoUpgradePanelAndOnlyATapRestarts) {
    const bool noMoves = GetParam();
    Play({Goblins(1), Goblins(1)});
    UntilWaveStart(1);
    ASSERT_TRUE(run.Until([&] { return Enemies() > 0; }, 60 * 5));
    // The level now only waits for the last enemy's death.
    run.Seconds(1);
    ASSERT_GT(Enemies(), 0u);
    if (noMoves)
        GameEvents::Current().OutOfMovesReported.Invoke();
    else
        GameEvents::Current().GameEnded.Invoke(false);
    KillEnemies();
    run.Frames(60 * 5);
    PanelController* panel = noMoves ? static_cast<PanelController*>(parts.UI->NoMovesPanel())
                                     : static_cast<PanelController*>(parts.UI->GameOverPanel());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(parts.UI->ActivePanel(), panel);
    EXPECT_FALSE(UpgradePanelOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(Events("wave_start").size(), 1u);
    if (!noMoves)
        return;
    // The player's tap restarts at the checkpoint: the first wave again.
    parts.UI->NoMovesPanel()->ClosePanel();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    UntilWaveStart(2);
    EXPECT_EQ(Events("wave_start").back().properties, (std::map<std::string, int>{{"wave", 1}, {"loop", 0}}));
}

INSTANTIATE_TEST_SUITE_P(Ends, EndedPlayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NoMoves" : "GameOver";
                         });

} // namespace
