// Levels and waves: the records, and a unit wave's spawn routine run on the stage.
#include "game/flow/Level.h"

#include "StageFixture.h"
#include "engine/content/Content.h"

namespace stage_test {
namespace {

class Waves : public StageFixture {};

TEST_F(Waves, GroupsComeAfterTheirCooldownsInOrderAndTheRoutineEndsWithTheLast) {
    auto enemy = Record(Faction::Enemy, 100, 0, 1, 0.01f, 0);
    auto ally = Record(Faction::Player, 100, 0, 1, 0.01f, 0);
    UnitWave wave;
    // Cooldowns add up from group to group: the two enemies come at 2 s, the empty group passes at
    // 2 + 0.5, the ally follows at 2.5 + 0 and the last enemy at 2.5 + 3 = 5.5 s.
    wave.UnitGroups() = {{2, {enemy, enemy}}, {0.5f, {}}, {0, {ally}}, {3, {enemy}}};
    // An area of no size leaves one spawn point, the area's own position, so the handler can
    // compare positions exactly.
    parts.Enemies->SetArea({0, 0});
    parts.Allies->SetArea({0, 0});
    std::vector<std::pair<float, Faction>> spawned;
    const float start = engine::Time::GameTime();
    stage->MinionSpawned().Add([&](Minion& m) {
        spawned.push_back({engine::Time::GameTime() - start, m.Config()->Faction()});
        // Each in its side's area.
        SpawnArea* area = m.Config()->Faction() == Faction::Player ? parts.Allies : parts.Enemies;
        EXPECT_EQ(m.GetTransform().Position(), area->GetTransform().Position());
    });
    engine::RoutineHandle routine = stage->SpawnUnitWave(wave);
    // Seven seconds reach 1.5 s past the last group, which leaves the routine time to end by
    // itself.
    run.Seconds(7);
    ASSERT_EQ(spawned.size(), 4u);
    const float frame = 1.0f / 60;
    EXPECT_NEAR(spawned[0].first, 2, 2 * frame);
    EXPECT_NEAR(spawned[1].first, 2, 2 * frame);
    EXPECT_NEAR(spawned[2].first, 2.5f, 2 * frame); // the empty group still took its cooldown
    EXPECT_EQ(spawned[2].second, Faction::Player);
    EXPECT_NEAR(spawned[3].first, 5.5f, 3 * frame);
    EXPECT_FALSE(routine.IsRunning());
    // Without groups there is nothing to wait for: the routine is already over when the call
    // returns.
    UnitWave empty;
    EXPECT_FALSE(stage->SpawnUnitWave(empty).IsRunning());
}

TEST_F(Waves, TheFirstLevelReadsAndABadWaveNamesItsField) {
    auto level = Level::Load("levels/level_1");
    ASSERT_TRUE(level);
    ASSERT_GE(level->Waves().size(), 3u);
    auto first = std::dynamic_pointer_cast<const UnitWave>(level->Waves()[0]);
    ASSERT_TRUE(first);
    EXPECT_NE(first->PlayerSpeech(), nullptr);
    EXPECT_FALSE(first->UnitGroups().empty());
    Level withGap = engine::RecordDocument::Parse(R"({"Waves": [null, {"IsCheckpoint": true}]})", "gap.json")
                        .Root()
                        .As<Level>();
    // A null entry stays in the list as a null wave, so the waves after it keep their index.
    ASSERT_EQ(withGap.Waves().size(), 2u);
    EXPECT_EQ(withGap.Waves()[0], nullptr);
    EXPECT_TRUE(withGap.Waves()[1]->IsCheckpoint());
    try {
        engine::RecordDocument::Parse(
            R"({"Waves": [{"UnitGroups": [{"Minions": ["stage/minions/nobody"]}]}]})", "bad.json")
            .Root()
            .As<Level>();
        ADD_FAILURE() << "an unknown minion was accepted";
    } catch (const engine::ContentError& e) {
        // The path counts from zero and leads to the exact entry, here the first minion of the
        // first group of the first wave.
        EXPECT_NE(std::string(e.what()).find("/Waves/0/UnitGroups/0/Minions/0"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace stage_test
