// The game driver: its start sequence, the end of a play, the restart at the
// checkpoint and the summoning of allies for completed nests.
#include "GameSceneFixture.h"
#include "core/ObjectPooler.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelManager.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/SpawnArea.h"
#include "game/stage/StageManager.h"

#include <cmath>

namespace {

using Clutchbound::Gameplay::GameManager;
using Clutchbound::Gameplay::MinionConfig;

class GameManagerTest : public testsupport::GameSceneFixture {
protected:
    GameManagerTest() {
        engine::Analytics::ClearRecorded();
        Clutchbound::Gameplay::GameEvents& game = Clutchbound::Gameplay::GameEvents::Current();
        game.AllySummoned.Add([this](const MinionConfig*) { ++allies; });
        game.GameEnded.Add([this](bool win) { ends.push_back(win); });
    }

    std::vector<engine::AnalyticsEvent> Recorded(engine::AnalyticsEventKind kind) const {
        std::vector<engine::AnalyticsEvent> events;
        for (const auto& e : engine::Analytics::Recorded())
            if (e.kind == kind)
                events.push_back(e);
        return events;
    }

    int allies = 0;
    std::vector<bool> ends;
};

TEST_F(GameManagerTest, TheStartSequenceFillsTheGroupsThenReportsTheStart) {
    Build(3, 1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    ASSERT_TRUE(run.Until([this] { return parts.Game->HasStarted(); }, 600));
    for (ContainerGroup* group : parts.GroupList)
        EXPECT_TRUE(group->HasContainer());
    auto started = Recorded(engine::AnalyticsEventKind::GameStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].level, 0);
    EXPECT_TRUE(started[0].properties.empty());
    EXPECT_EQ(parts.Game->StartTime(), 0);
    // What is not in the game yet says so once, and nothing pretends to be done.
    EXPECT_EQ(log.Count("The first-play tutorial is not in the game yet: this play starts as a later play"),
              1);
    // The level is started twice on a later play and runs once.
    ASSERT_NE(parts.Level, nullptr);
    EXPECT_TRUE(parts.Level->IsRunning());
    EXPECT_EQ(parts.Level->CurrentLevel(), content.Level.get());
    // The scene's pooler is initialised (its pools come with the battle's effects).
    ASSERT_NE(Brindlecap::BCObjectPooler::ObjectPooler::Instance(), nullptr);
    EXPECT_TRUE(Brindlecap::BCObjectPooler::ObjectPooler::Instance()->IsInit());
    EXPECT_EQ(log.Count("There is no Instance of ObjectPooler"), 0);
    // The record still holds its first-play flag for the tutorial to come.
    EXPECT_TRUE(parts.LocalData->UserData()->IsFirstPlay());
}

TEST_F(GameManagerTest, TheEndOfAPlayLocksTheGroupsAndReportsMovesAndTimeInWholeSeconds) {
    Start(3, 1);
    run.Seconds(1.3f); // the start counted at 0 s
    DragToTile(0, 0, 0);
    DragToTile(1, 2, 0);
    run.Seconds(1.5f);
    parts.Game->Lose();
    for (ContainerGroup* group : parts.GroupList)
        EXPECT_TRUE(group->IsLocked());
    auto finished = Recorded(engine::AnalyticsEventKind::GameFinished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].levelCompleted);
    EXPECT_EQ(finished[0].score, 2.0f);
    EXPECT_EQ(finished[0].properties, (std::map<std::string, int>{{"time", 2}}));
    EXPECT_EQ(ends, std::vector<bool>{false}); // the game-over panel opens on it
}

TEST_F(GameManagerTest, ACompletedNestSendsASoulAndItsAllyAppearsWhereTheSoulLands) {
    Start(3, 1);
    std::vector<std::pair<const MinionConfig*, engine::Vector3>> spawned;
    parts.Stage.Stage->MinionSpawned().Add([&](Clutchbound::Gameplay::Minion& m) {
        spawned.push_back({m.MinionConfig(), m.GetTransform().Position()});
    });
    Refill(0, {Weak(), Weak(), Weak()});
    Refill(1, {Weak()});
    DragToTile(1, 1, 0);
    DragToTile(0, 0, 0);
    ASSERT_TRUE(run.Until([&] { return allies == 1; }, 300));
    // The soul is in flight; the ally comes when it lands, 0.5 s later.
    EXPECT_TRUE(spawned.empty());
    run.Seconds(0.45f);
    EXPECT_TRUE(spawned.empty());
    run.Seconds(0.1f);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, Weak()->Minion());
    EXPECT_EQ(spawned[0].first->Name(), "stage/minions/ally_weak");
    EXPECT_TRUE(Clutchbound::Gameplay::Unit::Units[Clutchbound::Gameplay::Faction::Player].Count() >=
                2u); // king too
    EXPECT_EQ(log.Count("There is no stage to summon the ally on"), 0);
    // The three kinds summon three different allies; the stage built without a fault.
    EXPECT_EQ(Normal()->Minion()->Name(), "stage/minions/ally_normal");
    EXPECT_EQ(Strong()->Minion()->Name(), "stage/minions/ally_strong");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameManagerTest, TwoSoulsFromOneFrameBringTwoAlliesAtTheTwoPointsChosenThen) {
    Start(3, 1);
    auto* area = parts.Stage.Allies;
    area->SetArea({1.5f, 1});
    std::vector<engine::Vector3> spawned;
    parts.Stage.Stage->MinionSpawned().Add(
        [&](Clutchbound::Gameplay::Minion& m) { spawned.push_back(m.GetTransform().Position()); });
    parts.Game->SpawnAlly({0, -2, 0}, Normal()->Minion());
    parts.Game->SpawnAlly({1, -2, 0}, Strong()->Minion());
    // The points were drawn at completion: moving the area now changes nothing.
    const engine::Vector3 was = area->GetTransform().Position();
    area->GetTransform().SetPosition({100, 100, 0});
    run.Seconds(0.6f);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NE(spawned[0], spawned[1]);
    for (const engine::Vector3& p : spawned) {
        EXPECT_LE(std::fabs(p.x - was.x), 0.75f + 0.05f);
        EXPECT_LE(std::fabs(p.y - was.y), 0.5f + 0.05f);
    }
}

TEST_F(GameManagerTest, TheKingsDeathEndsThePlayOnce0_4SecondsOfGameTimeLater) {
    Start(3, 1);
    Clutchbound::Gameplay::Player* king = parts.Stage.King;
    ASSERT_TRUE(run.Until([&] { return king->Config() != nullptr; }, 60));
    king->TakeDamage(100000);
    king->TakeDamage(10); // a blow under way in the same frame: no second end
    run.Frames(115);      // 0.38 s of game time at 0.2
    EXPECT_TRUE(Recorded(engine::AnalyticsEventKind::GameFinished).empty());
    run.Frames(10);
    EXPECT_EQ(Recorded(engine::AnalyticsEventKind::GameFinished).size(), 1u);
    run.Frames(200);
    EXPECT_EQ(Recorded(engine::AnalyticsEventKind::GameFinished).size(), 1u);
    engine::Time::SetTimeScale(1);
}

TEST_F(GameManagerTest, RestartToCheckpointClearsTheBoardWithoutAlliesAndRefillsTheGroupsAtOnce) {
    Start(3, 1);
    Refill(0, {Weak(), Weak(), Weak()});
    Refill(1, {Strong()});
    DragToTile(0, 0, 0);
    DragToTile(1, 1, 0);
    run.Seconds(0.5f);
    ASSERT_FALSE(TileAt(0, 0).IsEmpty());
    ASSERT_FALSE(Group(0).HasContainer());
    parts.Game->RestartToCheckpoint();
    EXPECT_TRUE(TileAt(0, 0).IsEmpty());
    EXPECT_TRUE(TileAt(1, 0).IsEmpty());
    run.Step();
    EXPECT_TRUE(Group(0).HasContainer());
    EXPECT_TRUE(Group(1).HasContainer());
    run.Seconds(1.0f);
    EXPECT_EQ(allies, 0);
    // The play goes on in the same scene: the moves and the start time stay.
    EXPECT_EQ(parts.Groups->MoveCount(), 2);
    EXPECT_EQ(parts.Game->StartTime(), 0);
    EXPECT_TRUE(parts.Level->IsRunning()); // again from its checkpoint
    DragToTile(0, 0, 0);
    EXPECT_FALSE(TileAt(0, 0).IsEmpty());
}

TEST_F(GameManagerTest, RestartGameReloadsTheSceneAndTheStartSequenceRunsAgain) {
    Clutchbound::General::GameScene::Register();
    engine::SceneManager::LoadScene("Game");
    run.Step();
    auto* driver = GameManager::Instance();
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(run.Until([driver] { return driver->HasStarted(); }, 600));
    engine::Ref<GameManager> first(driver);
    driver->RestartGame();
    run.Step();
    EXPECT_FALSE(first); // destroyed with its scene
    GameManager* reloaded = GameManager::Instance();
    ASSERT_NE(reloaded, nullptr);
    ASSERT_TRUE(run.Until([reloaded] { return reloaded->HasStarted(); }, 600));
    EXPECT_EQ(Recorded(engine::AnalyticsEventKind::GameStarted).size(), 2u);
}

TEST_F(GameManagerTest, ARecordPastItsFirstPlayStartsALaterPlayWithoutTheTutorialNote) {
    Clutchbound::General::GameScene::Register();
    engine::SceneManager::LoadScene("Game");
    run.Step();
    ASSERT_TRUE(
        run.Until([] { return GameManager::Instance() && GameManager::Instance()->HasStarted(); }, 600));
    const std::string note =
        "The first-play tutorial is not in the game yet: this play starts as a later play";
    EXPECT_EQ(log.Count(note), 1);
    auto* data = Brindlecap::BCLocalDataManager::LocalDataManager::Instance();
    data->UserData()->SetIsFirstPlay(false);
    ASSERT_TRUE(data->Save());
    GameManager::Instance()->RestartGame();
    run.Step();
    ASSERT_TRUE(
        run.Until([] { return GameManager::Instance() && GameManager::Instance()->HasStarted(); }, 600));
    EXPECT_EQ(log.Count(note), 1);
    for (auto* group : Clutchbound::Gameplay::ContainerGroupManager::Instance()->ContainerGroups())
        EXPECT_TRUE(group->HasContainer());
}

} // namespace
