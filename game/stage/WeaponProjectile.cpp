/*
 * Steers a pooled projectile by refreshing its aim from the target before the base class moves it
 * each frame.
 */
#include "WeaponProjectile.h"

#include "core/ObjectPooler.h"
#include "engine/scene/Transform.h"

namespace Clutchbound::Gameplay {

void WeaponProjectile::AddToPool() {
    Brindlecap::BCObjectPooler::ObjectPooler::Add<WeaponProjectile>(this);
}

void WeaponProjectile::Setup(engine::Vector3 position, std::shared_ptr<engine::Sprite> sprite,
                             engine::Transform* target, std::function<void()> onTarget) {
    // Replaced on each launch, null included, so a reused projectile cannot chase its previous
    // target.
    _targetTransform = target;
    // With no target the aim is the starting point itself.
    engine::Vector3 aim = target ? target->Position() : position;
    SpriteToTarget::Setup(position, aim, std::move(sprite), std::move(onTarget));
}

void WeaponProjectile::LateUpdate() {
    // Once the target is gone or being destroyed, the last aim stays in force.
    if (engine::Transform* target = _targetTransform.Get(); target && !target->GetGameObject().IsDestroying())
        SetTarget(target->Position());
    SpriteToTarget::LateUpdate();
}

} // namespace Clutchbound::Gameplay
