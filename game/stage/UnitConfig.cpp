/*
 * Fills fighter records from a RecordReader and turns their base values into the health and damage
 * a fighter gets. UnitConfig::Read stores and checks the raw numbers, and links the health bar and
 * weapon by name through StageRecords. Health and Damage combine those numbers with the side and
 * the stage's current difficulty when called, so no scaled value is stored. MinionConfig::Read
 * runs the shared part first and then adds coins and sprites.
 */
#include "UnitConfig.h"

#include "StageManager.h"
#include "StageRecords.h"
#include "Weapon.h"
#include "core/ListExtensions.h"
#include "core/Math.h"
#include "engine/content/Content.h"

#include <cmath>

namespace Clutchbound::Gameplay {

void HealthBarConfig::Read(engine::RecordReader& r) {
    Foreground = r.Required<engine::SpriteName>("Foreground").value;
    Increase = r.Required<engine::SpriteName>("Increase").value;
    Decrease = r.Required<engine::SpriteName>("Decrease").value;
}

std::string Speech::Pick() const {
    // Answers for an empty list here, so PickRandom is handed at least one line to choose from.
    if (PossibleTexts.empty())
        return {};
    return Brindlecap::BCHelpers::Extensions::ListExtensions::PickRandom(PossibleTexts);
}

void Speech::Read(engine::RecordReader& r) {
    PossibleTexts = r.Array<std::string>("PossibleTexts");
}

float UnitConfig::Multiplier(Gameplay::Faction faction, float difficulty) {
    switch (faction) {
    case Faction::Player:
        return 1;
    case Faction::Enemy:
        return difficulty;
    }
    // A faction that is neither side ends here, and its health and damage both come out as 0.
    return 0;
}

int UnitConfig::Scaled(float multiplier, int value) {
    // Rounding to float before the ceiling matters: 1.1f x 10 becomes exactly 11, while in double
    // it lies just above 11 and would be raised to 12. A true fraction still goes up: 1.5 x 25 =
    // 37.5 gives 38.
    const float product = multiplier * static_cast<float>(value);
    // A high loop's difficulty on a strong record stops at the int's end.
    return Brindlecap::BCHelpers::Methods::Math::SaturatedInt(std::ceil(product));
}

int UnitConfig::Health() const {
    return Scaled(Multiplier(_faction, StageManager::CurrentDifficulty()), baseHealth);
}

int UnitConfig::Damage() const {
    return Scaled(Multiplier(_faction, StageManager::CurrentDifficulty()), baseDamage);
}

void UnitConfig::Read(engine::RecordReader& r) {
    _faction = r.Required<Gameplay::Faction>("Faction");
    _color = r.Optional("Color", engine::Color::White());
    // Upper bounds a fight can use: the level's difficulty multiplies both,
    // and a million is already far past any blow the game shows.
    baseHealth = r.Optional("baseHealth", 100);
    // Zero is refused here but allowed for damage: a base of 0 stays 0 at whatever difficulty,
    // which would make a fighter with no health.
    if (baseHealth <= 0)
        r.FailAt("baseHealth", "must be greater than 0");
    if (baseHealth > kMaxBaseValue)
        r.FailAt("baseHealth", "must be at most " + std::to_string(kMaxBaseValue));
    baseDamage = r.Optional("baseDamage", 10);
    if (baseDamage < 0)
        r.FailAt("baseDamage", "must not be negative");
    if (baseDamage > kMaxBaseValue)
        r.FailAt("baseDamage", "must be at most " + std::to_string(kMaxBaseValue));
    _healthBar =
        engine::ReadNamedField(r, "HealthBarConfig", "a health bar record",
                               [](const std::string& name) { return StageRecords::HealthBar(name); });
    _attackPerSecond = r.Optional("AttackPerSecond", 1.0f);
    // The negated test also catches NaN, for which a plain "<= 0" would be false. The range and
    // speed checks below use the same form.
    if (!(_attackPerSecond > 0))
        r.FailAt("AttackPerSecond", "must be greater than 0");
    _attackRange = r.Optional("AttackRange", 1.0f);
    if (!(_attackRange > 0))
        r.FailAt("AttackRange", "must be greater than 0");
    _moveSpeed = r.Optional("MoveSpeed", 1.0f);
    // Unlike rate and range, 0 passes: it describes a fighter that stands still.
    if (!(_moveSpeed >= 0))
        r.FailAt("MoveSpeed", "must not be negative");
    // Bare hands are a weapon of type None: every blow goes through a weapon.
    _weapon = engine::ReadNamedField(r, "Weapon", "a weapon record",
                                     [](const std::string& name) { return StageRecords::Weapon(name); });
    _moveAnimation = r.Optional("MoveAnimation", MoveAnimation::MovingHead);
}

void MinionConfig::SetSprites(std::string head, std::string body, std::string leftHand,
                              std::string rightHand) {
    _head = std::move(head);
    _body = std::move(body);
    _leftHand = std::move(leftHand);
    _rightHand = std::move(rightHand);
}

void MinionConfig::Read(engine::RecordReader& r) {
    // Read is not virtual and hides the base's version, so this call is what fills side, base
    // values and weapon; without it a minion would keep the defaults.
    UnitConfig::Read(r);
    // Each coin flies to the counter on its own, one every 0.1 s.
    _coinsOnDeath = r.Optional("CoinsOnDeath", 0);
    if (_coinsOnDeath < 0)
        r.FailAt("CoinsOnDeath", "must not be negative");
    // At that pace the cap of 1000 keeps one death's coins to about 100 s.
    if (_coinsOnDeath > kMaxCoinsOnDeath)
        r.FailAt("CoinsOnDeath", "must be at most " + std::to_string(kMaxCoinsOnDeath));
    _head = r.Required<engine::SpriteName>("Head").value;
    _body = r.Required<engine::SpriteName>("Body").value;
    _leftHand = r.Required<engine::SpriteName>("LeftHand").value;
    _rightHand = r.Required<engine::SpriteName>("RightHand").value;
}

} // namespace Clutchbound::Gameplay
