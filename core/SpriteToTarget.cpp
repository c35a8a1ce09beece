/*
 * Adds a sprite and an optional turn towards the target to the movement of ToTarget.
 */
#include "core/SpriteToTarget.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Brindlecap::BCObjectPooler {

void SpriteToTarget::Setup(engine::Vector3 position, engine::Vector3 target,
                           std::shared_ptr<engine::Sprite> sprite, std::function<void()> onTarget) {
    if (_spriteRenderer)
        _spriteRenderer->SetSprite(std::move(sprite));
    ToTarget::Setup(position, target, std::move(onTarget));
}

void SpriteToTarget::LateUpdate() {
    // The base step goes first, so the angle is taken from the position it leaves.
    ToTarget::LateUpdate();
    if (!_pointTarget)
        return;
    engine::Vector3 at = GetTransform().Position();
    engine::Vector3 target = Target();
    // Radians become degrees: a target 1 right and 1 up gives 45.
    GetTransform().SetRotation(std::atan2(target.y - at.y, target.x - at.x) * 57.29578f);
}

} // namespace Brindlecap::BCObjectPooler
