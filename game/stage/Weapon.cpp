/*
 * Builds, reuses and swings the weapons that fighters hold. Create asks the object pool for an
 * instance of the record's template; Build assembles a new one, and Release sends it back, with
 * OnParked clearing what the last holder left. Attack damages the target, reports the blow to the
 * stage, places the hit effect and then passes on to DealAreaDamage. Splash damage goes straight
 * to TakeDamage rather than through Attack, so a splash does not set off another.
 */
#include "Weapon.h"

#include "StageManager.h"
#include "Unit.h"
#include "WeaponProjectile.h"
#include "core/Math.h"
#include "core/ObjectPooler.h"
#include "engine/content/Content.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/CoinCounter.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/CombatEffects.h"
#include "game/stage/effects/SoulEffect.h"

#include <cmath>
#include <deque>
#include <utility>

namespace Clutchbound::Gameplay {

using Brindlecap::BCObjectPooler::ObjectPooler;

void WeaponConfig::Read(engine::RecordReader& r) {
    Type = r.Optional("Type", WeaponType::None);
    HoldType = r.Optional("HoldType", WeaponHoldType::RightHand);
    hitEffect = r.Optional("HitEffect", HitEffect::None);
    Sprite = r.Optional("Sprite", engine::SpriteName{}).value;
    // Bare hands may leave the sprite out, and Build then gives the weapon no renderer.
    if (Type != WeaponType::None && Sprite.empty())
        r.FailAt("Sprite", "a weapon other than bare hands needs a sprite");
    Position = r.Optional("Position", engine::Vector2{});
    Rotation = r.Optional("Rotation", 0.0f);
    ProjectileSpawnPoint = r.Optional("ProjectileSpawnPoint", engine::Vector2{});
    ProjectileSprite = r.Optional("ProjectileSprite", engine::SpriteName{}).value;
    if (Type == WeaponType::Bow && ProjectileSprite.empty())
        r.FailAt("ProjectileSprite", "a bow needs the sprite of its arrow");
    HasAreaDamage = r.Optional("HasAreaDamage", false);
    AreaDamageRange = r.Optional("AreaDamageRange", 0.0f);
    if (AreaDamageRange < 0)
        r.FailAt("AreaDamageRange", "must not be negative");
    // A fraction of the blow, not a number out of 100: 0.33 means about a third.
    AreaDamagePercentage = r.Optional("AreaDamagePercentage", 0.33f);
    if (AreaDamagePercentage < 0)
        r.FailAt("AreaDamagePercentage", "must not be negative");
}

namespace {

// One template per weapon record met, so that the weapons of a record are
// kept and handed out again as fighters change records.
class WeaponTemplates {
public:
    explicit WeaponTemplates(engine::Engine&) {}
    static WeaponTemplates& Current() { return engine::Engine::Current().Service<WeaponTemplates>(); }

    const engine::Template& For(const WeaponConfig& config) {
        // Records are matched by value over all their fields, so two equal configs share a
        // template and its kept weapons, while a difference in one field, even the splash range,
        // makes a new one.
        for (const auto& [record, made] : _templates)
            if (record == config)
                return made;
        // The lambda captures config by copy because the template outlives this call, and the
        // caller's reference may not.
        engine::Template made("Weapon", [config](engine::GameObject& go) { Weapon::Build(go, config); });
        made.WithPlacement({config.Position.x, config.Position.y, 0}, config.Rotation);
        return _templates.emplace_back(config, std::move(made)).second;
    }

private:
    // For returns references into this list. Adding at a deque's end leaves them valid, where a
    // growing vector would move its elements.
    std::deque<std::pair<WeaponConfig, engine::Template>> _templates; // entries stay put
};

} // namespace

// Sets up only what depends on the record. The owner is left to Create, since a reused weapon does
// not pass through here again.
void Weapon::Build(engine::GameObject& go, const WeaponConfig& config) {
    auto* weapon = go.AddComponent<Weapon>();
    weapon->_config = config;
    if (!config.Sprite.empty()) {
        weapon->_spriteRenderer = go.AddComponent<engine::SpriteRenderer>();
        weapon->_spriteRenderer->SetSprite(config.Sprite);
        // Draws the weapon in its holder's sorting layer. The search starts at the slot, not at
        // the weapon, which has just been given a renderer of its own.
        if (engine::Transform* slot = go.GetTransform().Parent())
            if (auto* holder = slot->GetGameObject().GetComponentInParent<engine::SpriteRenderer>())
                weapon->_spriteRenderer->SetSortingLayerID(holder->SortingLayerID());
    }
    // Made for all weapon types, so ProjectileSpawnPoint is set even on a sword.
    engine::GameObject* spawn = engine::GameObject::Create("Projectile Spawn Point", &go.GetTransform());
    spawn->GetTransform().SetLocalPosition(config.ProjectileSpawnPoint);
    weapon->_projectileSpawnPoint = &spawn->GetTransform();
    if (!config.ProjectileSprite.empty())
        weapon->_projectileSprite = engine::Sprite::Load(config.ProjectileSprite);
}

Weapon* Weapon::Create(const WeaponConfig& config, engine::Transform& slot, Unit* owner) {
    Weapon* weapon =
        engine::ObjectPool<Weapon>::Current().Take(WeaponTemplates::Current().For(config), &slot);
    // Set on each take, new or reused, because OnParked clears it.
    if (weapon)
        weapon->_owner = owner;
    return weapon;
}

void Weapon::Release() {
    engine::ObjectPool<Weapon>::Current().Return(*this);
}

void Weapon::OnParked() {
    _owner = nullptr;
    // The renderer is null for a weapon without a sprite. For the others, visibility and order go
    // back to their defaults, so the next holder does not inherit the last one's changes.
    if (_spriteRenderer) {
        _spriteRenderer->SetEnabled(true);
        _spriteRenderer->SetSortingOrder(0);
    }
    // An arrow settling on the string goes as it went with a destroyed weapon.
    for (WeaponProjectile* arrow : GetGameObject().GetComponentsInChildren<WeaponProjectile>(true))
        engine::Destroy(&arrow->GetGameObject());
}

int Weapon::SplashDamage(float percentage, int damage) {
    return Brindlecap::BCHelpers::Methods::Math::SaturatedInt(
        std::nearbyint(percentage * static_cast<float>(damage)));
}

void Weapon::Attack(int damage, Unit* target) {
    if (!target)
        return;
    // May be null; the damage is then still dealt and only the report is skipped.
    StageManager* stage = StageManager::Instance();
    // 1. The target may die here.
    target->TakeDamage(damage);
    if (stage)
        stage->BlowStruck().Invoke({_owner, target, damage, false});
    // 2. On the victim only.
    engine::Vector3 at = target->GetTransform().Position();
    // Generic because each effect is a type of its own; a null effect is skipped and the blow goes
    // on.
    auto place = [at](auto* effect) {
        if (effect)
            effect->GetTransform().SetPosition(at);
    };
    switch (_config.hitEffect) {
    case HitEffect::Blood:
        place(ObjectPooler::Get<HitBloodEffect>());
        break;
    case HitEffect::Flash:
        place(ObjectPooler::Get<HitFlashEffect>());
        break;
    case HitEffect::Magic:
        place(ObjectPooler::Get<HitMagicEffect>());
        break;
    case HitEffect::None:
        break;
    }
    // 3.
    if (_config.HasAreaDamage)
        DealAreaDamage(damage, target);
}

void Weapon::DealAreaDamage(int damage, Unit* target) {
    // Checked again because this method is public and can be called without Attack.
    if (!_config.HasAreaDamage || !target || !target->Config())
        return;
    // A copy: fighters leave the set as they die during the loop.
    Unit::Units[target->Config()->Faction()].CopyTo(_splashScratch);
    // Worked out once from the full blow and not divided among the neighbours: at 0.33, a blow of
    // 10 costs each of them 3, however many there are.
    const int share = SplashDamage(_config.AreaDamagePercentage, damage);
    StageManager* stage = StageManager::Instance();
    for (Unit* neighbour : _splashScratch) {
        // The copy still lists fighters that died earlier in this loop or from the blow itself, so
        // both the unit and its object are checked for pending destruction.
        if (neighbour == target || neighbour->IsDestroying() || neighbour->GetGameObject().IsDestroying())
            continue;
        // A neighbour at exactly the range is still hit; a range of 0 reaches only those at
        // distance 0.
        if (target->Distance(neighbour) > _config.AreaDamageRange)
            continue;
        neighbour->TakeDamage(share);
        // The last value tells a splash (true) from the direct blow reported by Attack (false).
        if (stage)
            stage->BlowStruck().Invoke({_owner, neighbour, share, true});
    }
}

} // namespace Clutchbound::Gameplay
