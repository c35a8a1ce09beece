#include "WeaponProjectile.h"

#include "StageManager.h"
#include "core/ObjectPooler.h"
#include "engine/render/SpriteRenderer.h"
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
    if (engine::Transform* target = _targetTransform.Get(); target && !target->GetGameObject().IsDestroying())
        SetTarget(target->Position());
    SpriteToTarget::LateUpdate();
    // In flight, drawn inside the stage's band: a steep shot at a fighter
    // near the board would dip its shaft over the board's frame. The flight
    // itself is unchanged (each frame places the arrow afresh from its start,
    // and it lands on time).
    const engine::SpriteRenderer* renderer = SpriteRenderer();
    const StageManager* stage = StageManager::Instance();
    if (GetTransform().Parent() || !renderer || !renderer->Sprite() || !stage || !stage->HasBand())
        return;
    const engine::Rect drawn = renderer->Bounds();
    const engine::Rect& band = stage->Bounds();
    engine::Vector3 at = GetTransform().Position();
    if (drawn.x < band.x)
        at.x += band.x - drawn.x;
    else if (drawn.XMax() > band.XMax())
        at.x -= drawn.XMax() - band.XMax();
    if (drawn.y < band.y)
        at.y += band.y - drawn.y;
    else if (drawn.YMax() > band.YMax())
        at.y -= drawn.YMax() - band.YMax();
    GetTransform().SetPosition(at);
}

} // namespace Clutchbound::Gameplay
