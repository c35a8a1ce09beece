#pragma once
// A ToTarget with a sprite: Setup sets the sprite too, and with PointTarget
// the object turns every frame so that its local x axis points at the target.
#include "core/ToTarget.h"

#include <memory>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace Brindlecap::BCObjectPooler {

class SpriteToTarget : public ToTarget {
public:
    engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer; }
    void SetSpriteRenderer(engine::SpriteRenderer* renderer) { _spriteRenderer = renderer; }
    bool PointTarget() const { return _pointTarget; }
    void SetPointTarget(bool point) { _pointTarget = point; }

protected:
    using ToTarget::Setup;
    void Setup(engine::Vector3 position, engine::Vector3 target, std::shared_ptr<engine::Sprite> sprite,
               std::function<void()> onTarget);
    void LateUpdate() override;

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    bool _pointTarget = false;
};

} // namespace Brindlecap::BCObjectPooler
