/*
 * Turns a level record into shared, read-only waves and plays a unit wave group by group. Reading
 * goes down from level to wave to group and resolves speech and minion names to shared records on
 * the way, so spawning later looks up no names. Spawning goes through the current stage.
 */
#include "Level.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/routine/Routine.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/UnitConfig.h"

namespace Clutchbound::Gameplay {

void Wave::ReadWave(engine::RecordReader& r) {
    _isCheckpoint = r.Optional("IsCheckpoint", false);
    if (r.Has("PlayerSpeech"))
        _playerSpeech =
            engine::ReadNamedField(r, "PlayerSpeech", "a speech record",
                                   [](const std::string& name) { return StageRecords::Speech(name); });
    else
        r.Optional("PlayerSpeech", 0);
}

void UnitWave::UnitGroup::Read(engine::RecordReader& r) {
    SpawnCooldown = r.Optional("SpawnCooldown", 1.0f);
    Minions.clear();
    if (!r.Has("Minions")) {
        r.Optional("Minions", 0); // absent or null: no minions
        return;
    }
    const engine::RecordReader list = r.Field("Minions");
    // The size is checked before any name is looked up: 200 entries pass, 201 reach Fail.
    const std::size_t count = list.ArraySize();
    if (count > kMaxMinions)
        list.Fail("holds " + std::to_string(count) + " minions; a group holds at most " +
                  std::to_string(kMaxMinions));
    for (std::size_t i = 0; i < count; ++i) {
        const engine::RecordReader entry = list.Element(i);
        const std::string name = entry.As<engine::RecordName>().value;
        Minions.push_back(
            engine::ReadNamed(entry, name, "a minion record", [&] { return StageRecords::Minion(name); }));
    }
}

void UnitWave::UnitGroup::Spawn() const {
    // Looked up anew for each group; with no stage the group is skipped and the wave's routine
    // still goes on.
    StageManager* stage = StageManager::Instance();
    if (!stage)
        return;
    for (const auto& minion : Minions)
        stage->SpawnMinion(minion.get());
}

engine::Routine UnitWave::Spawn() const {
    // Cooldowns add up: with 2 and 3 the second group appears about 5 seconds in, and one of 0 or
    // less appears without a wait. The loop refers to this wave's own list across the waits, so
    // the wave must outlive the routine and its groups stay unchanged.
    for (const UnitGroup& group : _unitGroups) {
        if (group.SpawnCooldown > 0)
            co_await engine::TimedWait{group.SpawnCooldown};
        group.Spawn();
    }
}

void UnitWave::Read(engine::RecordReader& r) {
    const std::string type = r.Optional("Type", "UnitWave");
    if (type != "UnitWave")
        r.FailAt("Type", "unknown wave type \"" + type + "\" (the only one is \"UnitWave\")");
    ReadWave(r);
    _unitGroups = r.Optional("UnitGroups", std::vector<UnitGroup>{});
}

void Level::Read(engine::RecordReader& r) {
    std::vector<std::optional<UnitWave>> waves = r.Array<std::optional<UnitWave>>("Waves");
    _waves.clear();
    // A null entry keeps its place, since wave and checkpoint indices count it: in wave, null,
    // wave the last stays at index 2.
    for (auto& wave : waves)
        _waves.push_back(wave ? std::make_shared<const UnitWave>(std::move(*wave)) : nullptr);
}

std::shared_ptr<const Level> Level::Load(const std::string& name) {
    std::optional<Level> level = engine::LoadRecordNamed<Level>(name);
    return level ? std::make_shared<const Level>(std::move(*level)) : nullptr;
}

} // namespace Clutchbound::Gameplay
