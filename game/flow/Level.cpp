/*
 * Turns level records into shared, read-only waves and puts a wave's fighters on the stage.
 * Loading goes from the level through its waves to their unit groups, and each minion name is
 * resolved through the stage records while reading. Spawning runs the other way: the wave's
 * routine waits out each group's cooldown, then hands that group's minions to the stage manager.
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
        _playerSpeech = StageRecords::Speech(r.Required<engine::RecordName>("PlayerSpeech").value);
    else
        r.Optional("PlayerSpeech", 0);
}

void UnitWave::UnitGroup::Read(engine::RecordReader& r) {
    SpawnCooldown = r.Optional("SpawnCooldown", 1.0f);
    std::vector<engine::RecordName> names = r.Optional("Minions", std::vector<engine::RecordName>{});
    Minions.clear();
    for (const engine::RecordName& name : names)
        Minions.push_back(StageRecords::Minion(name.value));
}

void UnitWave::UnitGroup::Spawn() const {
    StageManager* stage = StageManager::Instance();
    if (!stage)
        return;
    for (const auto& minion : Minions)
        stage->SpawnMinion(minion.get());
}

// Cooldowns add up: 2, 0 and 3 bring the groups at 2, 2 and 5 seconds. The routine reads this
// wave's own groups as it goes, so the wave has to outlive it.
engine::Routine UnitWave::Spawn() const {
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
    // Null entries keep their place in the list, since checkpoints are stored as indexes into it.
    std::vector<std::optional<UnitWave>> waves = r.Array<std::optional<UnitWave>>("Waves");
    _waves.clear();
    for (auto& wave : waves)
        _waves.push_back(wave ? std::make_shared<const UnitWave>(std::move(*wave)) : nullptr);
}

std::shared_ptr<const Level> Level::Load(const std::string& name) {
    std::optional<Level> level = engine::LoadRecordNamed<Level>(name);
    return level ? std::make_shared<const Level>(std::move(*level)) : nullptr;
}

} // namespace Clutchbound::Gameplay
