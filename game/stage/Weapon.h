#pragma once
// The object a fighter holds in one hand. Its type picks the body's attack
// swing, its hold type the hand; every blow of every fighter goes through
// Attack, which also shows the hit effect on the victim and splashes onto
// the victim's neighbours for weapons with area damage.
//
// A weapon record (assets/data/stage/weapons/*.json):
//   { "Type": "Bow", "HoldType": "RightHand", "HitEffect": "Blood",
//     "Sprite": "stage/weapons/bow", "Position": {"x": 0, "y": 0}, "Rotation": 0,
//     "ProjectileSpawnPoint": {"x": 0.1, "y": 0}, "ProjectileSprite": "stage/arrow",
//     "HasAreaDamage": false, "AreaDamageRange": 0, "AreaDamagePercentage": 0.33 }
// Bare hands are a weapon of Type "None" without a sprite.
#include "engine/base/EnumNames.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RecordReader;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class Unit;

struct WeaponConfig {
    enum class WeaponType { None = 0, Sword = 1, Bow = 2, Staff = 3 };
    enum class WeaponHoldType { LeftHand = 0, RightHand = 1 };
    enum class HitEffect { None = 0, Blood = 1, Flash = 2, Magic = 3 };

    WeaponType Type = WeaponType::None;
    WeaponHoldType HoldType = WeaponHoldType::RightHand;
    HitEffect hitEffect = HitEffect::None;
    std::string Sprite;
    // Where the sprite sits in the holding hand's slot.
    engine::Vector2 Position;
    float Rotation = 0;
    engine::Vector2 ProjectileSpawnPoint;
    std::string ProjectileSprite;
    bool HasAreaDamage = false;
    float AreaDamageRange = 0;
    float AreaDamagePercentage = 0.33f;

    void Read(engine::RecordReader& r);
    bool operator==(const WeaponConfig&) const = default;
};

class Weapon : public engine::Component {
public:
    using WeaponType = WeaponConfig::WeaponType;
    using WeaponHoldType = WeaponConfig::WeaponHoldType;
    using HitEffect = WeaponConfig::HitEffect;

    // An instance of the record under slot, held by owner: one kept for
    // reuse when a weapon of the same record waits, else a new one.
    static Weapon* Create(const WeaponConfig& config, engine::Transform& slot, Unit* owner);
    // Puts the weapon away for a later Create at the end of this frame,
    // where Destroy would remove it.
    void Release();
    // Kept for reuse: held by no one, drawn as a new one is.
    void OnParked();

    WeaponType Type() const { return _config.Type; }
    WeaponHoldType HoldType() const { return _config.HoldType; }
    HitEffect hitEffect() const { return _config.hitEffect; }
    engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer; }
    engine::Transform* ProjectileSpawnPoint() const { return _projectileSpawnPoint; }
    const std::shared_ptr<engine::Sprite>& ProjectileSprite() const { return _projectileSprite; }
    bool HasAreaDamage() const { return _config.HasAreaDamage; }
    float AreaDamageRange() const { return _config.AreaDamageRange; }
    float AreaDamagePercentage() const { return _config.AreaDamagePercentage; }
    const WeaponConfig& Config() const { return _config; }

    // The blow: damage to the target, the hit effect on it, then the splash.
    void Attack(int damage, Unit* target);
    // Each other living fighter of the target's side within AreaDamageRange
    // of it takes AreaDamagePercentage x damage, halves to even.
    void DealAreaDamage(int damage, Unit* target);
    // The splash share of a blow, in float and to the nearest integer, halves to even.
    static int SplashDamage(float percentage, int damage);

    // A template's build of an instance of config (its placement is the template's).
    static void Build(engine::GameObject& go, const WeaponConfig& config);

private:
    WeaponConfig _config;
    Unit* _owner = nullptr; // the fighter holding it; the weapon dies with it
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Transform* _projectileSpawnPoint = nullptr;
    std::shared_ptr<engine::Sprite> _projectileSprite;
    // The copy of the target side's set, reused so that a splash allocates nothing.
    std::vector<Unit*> _splashScratch;
};

} // namespace Clutchbound::Gameplay

template <> struct engine::EnumNames<Clutchbound::Gameplay::WeaponConfig::WeaponType> {
    using T = Clutchbound::Gameplay::WeaponConfig::WeaponType;
    static constexpr std::pair<std::string_view, T> values[] = {
        {"None", T::None}, {"Sword", T::Sword}, {"Bow", T::Bow}, {"Staff", T::Staff}};
};
template <> struct engine::EnumNames<Clutchbound::Gameplay::WeaponConfig::WeaponHoldType> {
    using T = Clutchbound::Gameplay::WeaponConfig::WeaponHoldType;
    static constexpr std::pair<std::string_view, T> values[] = {{"LeftHand", T::LeftHand},
                                                                {"RightHand", T::RightHand}};
};
template <> struct engine::EnumNames<Clutchbound::Gameplay::WeaponConfig::HitEffect> {
    using T = Clutchbound::Gameplay::WeaponConfig::HitEffect;
    static constexpr std::pair<std::string_view, T> values[] = {
        {"None", T::None}, {"Blood", T::Blood}, {"Flash", T::Flash}, {"Magic", T::Magic}};
};
