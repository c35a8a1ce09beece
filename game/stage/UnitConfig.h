#pragma once
// The fighter records: the side, tint, base values, attack timing and reach,
// walking speed and weapon of a kind of fighter, shared by every fighter of
// that kind and never written at run time. MinionConfig adds the coins a
// minion drops and its four body sprites; PlayerConfig is the king's.
//
// Health and Damage are read anew each time: an enemy made after the level's
// difficulty has risen is stronger than one made before.
//
// A minion record (assets/data/stage/minions/*.json):
//   { "Faction": "Enemy", "Color": "#ffffff", "baseHealth": 60, "baseDamage": 8,
//     "HealthBarConfig": "stage/health_bar_enemy", "AttackPerSecond": 1,
//     "AttackRange": 0.7, "MoveSpeed": 1.2, "Weapon": "stage/weapons/club",
//     "CoinsOnDeath": 3, "Head": "...", "Body": "...", "LeftHand": "...", "RightHand": "..." }
#include "Faction.h"
#include "engine/base/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

struct WeaponConfig;

// The sprites of a fighter's health bar: the fill and the trails shown while
// the bar grows and shrinks.
struct HealthBarConfig {
    std::string Foreground;
    std::string Increase;
    std::string Decrease;
    void Read(engine::RecordReader& r);
};

// Lines the king may say before a wave.
struct Speech {
    std::vector<std::string> PossibleTexts;
    // One line at random; empty for an empty list.
    std::string Pick() const;
    void Read(engine::RecordReader& r);
};

// The walking animations of a body; the moving head is the only one.
enum class MoveAnimation { MovingHead = 0 };

class UnitConfig {
public:
    virtual ~UnitConfig() = default;

    Gameplay::Faction Faction() const { return _faction; }
    engine::Color Color() const { return _color; }
    // The ceiling of the 32-bit product of the side's multiplier and the base
    // value: 1 for the king's side, the level's difficulty for the enemy's,
    // 0 for a record without a side.
    int Health() const;
    int Damage() const;
    const std::shared_ptr<const Gameplay::HealthBarConfig>& HealthBarConfig() const { return _healthBar; }
    float AttackPerSecond() const { return _attackPerSecond; }
    float AttackRange() const { return _attackRange; }
    float MoveSpeed() const { return _moveSpeed; }
    const std::shared_ptr<const WeaponConfig>& Weapon() const { return _weapon; }
    Gameplay::MoveAnimation MoveAnimation() const { return _moveAnimation; }
    // The record's name ("stage/minions/goblin"), for logs and reports.
    const std::string& Name() const { return _name; }

    // The multiplier of Health and Damage for a side at a difficulty.
    static float Multiplier(Gameplay::Faction faction, float difficulty);
    // The ceiling of multiplier x value, the product in 32-bit float.
    static int Scaled(float multiplier, int value);

    // For tests and tools that make records in code.
    void SetFaction(Gameplay::Faction faction) { _faction = faction; }
    void SetColor(engine::Color color) { _color = color; }
    void SetBaseHealth(int health) { baseHealth = health; }
    void SetBaseDamage(int damage) { baseDamage = damage; }
    void SetAttackPerSecond(float rate) { _attackPerSecond = rate; }
    void SetAttackRange(float range) { _attackRange = range; }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }
    void SetWeapon(std::shared_ptr<const WeaponConfig> weapon) { _weapon = std::move(weapon); }
    void SetHealthBarConfig(std::shared_ptr<const Gameplay::HealthBarConfig> bar) {
        _healthBar = std::move(bar);
    }
    void SetName(std::string name) { _name = std::move(name); }

    // Reads the shared fields; refuses values the fight cannot run with.
    void Read(engine::RecordReader& r);

    // The largest baseHealth and baseDamage a record may hold.
    static constexpr int kMaxBaseValue = 1000000;

private:
    Gameplay::Faction _faction = static_cast<Gameplay::Faction>(0);
    engine::Color _color = engine::Color::White();
    int baseHealth = 100;
    std::shared_ptr<const Gameplay::HealthBarConfig> _healthBar;
    int baseDamage = 10;
    float _attackPerSecond = 1;
    float _attackRange = 1;
    float _moveSpeed = 1;
    std::shared_ptr<const WeaponConfig> _weapon;
    Gameplay::MoveAnimation _moveAnimation = MoveAnimation::MovingHead;
    std::string _name;
};

class MinionConfig : public UnitConfig {
public:
    // 0 or less drops nothing.
    int CoinsOnDeath() const { return _coinsOnDeath; }
    // The most coins one enemy may drop.
    static constexpr int kMaxCoinsOnDeath = 1000;
    const std::string& Head() const { return _head; }
    const std::string& Body() const { return _body; }
    const std::string& LeftHand() const { return _leftHand; }
    const std::string& RightHand() const { return _rightHand; }

    void SetCoinsOnDeath(int coins) { _coinsOnDeath = coins; }
    void SetSprites(std::string head, std::string body, std::string leftHand, std::string rightHand);

    void Read(engine::RecordReader& r);

private:
    int _coinsOnDeath = 0;
    std::string _head, _body, _leftHand, _rightHand;
};

// The king's record; his body sprites belong to his scene object.
class PlayerConfig : public UnitConfig {
public:
    void Read(engine::RecordReader& r) { UnitConfig::Read(r); }
};

} // namespace Clutchbound::Gameplay

template <> struct engine::EnumNames<Clutchbound::Gameplay::MoveAnimation> {
    static constexpr std::pair<std::string_view, Clutchbound::Gameplay::MoveAnimation> values[] = {
        {"MovingHead", Clutchbound::Gameplay::MoveAnimation::MovingHead},
    };
};
