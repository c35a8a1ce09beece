#pragma once
// A level: the authored list of waves the enemies attack in. A wave says
// whether clearing it sets a checkpoint and what the king says before it; a
// unit wave adds the groups of minions that appear, each after its cooldown.
//
// A level record (assets/data/levels/*.json):
//   { "Waves": [ { "Type": "UnitWave", "IsCheckpoint": false,
//                  "PlayerSpeech": "stage/speech/first_wave",
//                  "UnitGroups": [ { "SpawnCooldown": 2,
//                                    "Minions": ["stage/minions/goblin", "stage/minions/goblin"] } ] },
//                null ] }
// A null entry is a wave without fighters; the same wave may stand twice.
#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

class MinionConfig;
struct Speech;

class Wave {
public:
    virtual ~Wave() = default;
    bool IsCheckpoint() const { return _isCheckpoint; }
    // None when the king says nothing before this wave.
    const Speech* PlayerSpeech() const { return _playerSpeech.get(); }

    void SetIsCheckpoint(bool checkpoint) { _isCheckpoint = checkpoint; }
    void SetPlayerSpeech(std::shared_ptr<const Speech> speech) { _playerSpeech = std::move(speech); }

protected:
    void ReadWave(engine::RecordReader& r);

private:
    bool _isCheckpoint = false;
    std::shared_ptr<const Speech> _playerSpeech;
};

class UnitWave : public Wave {
public:
    struct UnitGroup {
        // A group appears in one frame; 200 at once is four times the
        // level's largest and still a frame the game keeps up with.
        static constexpr std::size_t kMaxMinions = 200;
        float SpawnCooldown = 1;
        std::vector<std::shared_ptr<const MinionConfig>> Minions;
        // Every minion of the group at a random point of its side's area, in one frame.
        void Spawn() const;
        void Read(engine::RecordReader& r);
    };

    const std::vector<UnitGroup>& UnitGroups() const { return _unitGroups; }
    std::vector<UnitGroup>& UnitGroups() { return _unitGroups; }

    // Each group after its cooldown, in order; ends right after the last
    // group appears, without waiting for the fighters. Run it on the stage
    // (StageManager::SpawnUnitWave).
    engine::Routine Spawn() const;

    void Read(engine::RecordReader& r);

private:
    std::vector<UnitGroup> _unitGroups;
};

class Level {
public:
    // Play order; a null entry is a wave without fighters.
    const std::vector<std::shared_ptr<const Wave>>& Waves() const { return _waves; }
    std::vector<std::shared_ptr<const Wave>>& Waves() { return _waves; }

    void Read(engine::RecordReader& r);
    // The level called name ("levels/level_1"); logs the fault and gives null.
    static std::shared_ptr<const Level> Load(const std::string& name);

private:
    std::vector<std::shared_ptr<const Wave>> _waves;
};

} // namespace Clutchbound::Gameplay
