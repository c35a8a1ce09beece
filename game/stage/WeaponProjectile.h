#pragma once
// The arrow a bow attack launches: a pooled sprite that flies at a fighter,
// following it as it moves, and delivers the blow when it arrives. If the
// fighter is destroyed in flight, the arrow lands where it last saw it.
#include "core/SpriteToTarget.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>

namespace engine {
class Sprite;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class WeaponProjectile : public Brindlecap::BCObjectPooler::SpriteToTarget {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::WeaponProjectile";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override {}
    void AddToPool() override;

    // Aims at target's current position from position; does not launch.
    void Setup(engine::Vector3 position, std::shared_ptr<engine::Sprite> sprite, engine::Transform* target,
               std::function<void()> onTarget);

protected:
    // Late, after every fighter has moved: follow the target, then fly.
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _targetTransform;
};

} // namespace Clutchbound::Gameplay
