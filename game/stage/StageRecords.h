#pragma once
// The stage's content records by name ("stage/minions/goblin" is
// assets/data/stage/minions/goblin.json), each read once and shared: fighters
// keep pointers to their records for their whole life.
//
// The throwing forms raise engine::ContentError naming the file and the field
// at fault; the Load forms log that line and give null.
#include <memory>
#include <string>

namespace Clutchbound::Gameplay {

class MinionConfig;
class PlayerConfig;
struct HealthBarConfig;
struct Speech;
struct WeaponConfig;

class StageRecords {
public:
    static std::shared_ptr<const MinionConfig> Minion(const std::string& name);
    static std::shared_ptr<const PlayerConfig> Player(const std::string& name);
    static std::shared_ptr<const WeaponConfig> Weapon(const std::string& name);
    static std::shared_ptr<const HealthBarConfig> HealthBar(const std::string& name);
    static std::shared_ptr<const Gameplay::Speech> Speech(const std::string& name);

    static std::shared_ptr<const MinionConfig> LoadMinion(const std::string& name);

    // The file a record name stands for, as messages name it.
    static std::string FileOf(const std::string& name);
};

} // namespace Clutchbound::Gameplay
