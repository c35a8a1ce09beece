#pragma once
// The burst shown on a tile that has just received a nest: a ring that
// grows and fades out, then removes itself.
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace Clutchbound::Gameplay {

class PlaceEffect : public engine::Component {
public:
    static constexpr float Duration = 0.35f;

    void SetRenderer(engine::SpriteRenderer* renderer) { _renderer = renderer; }

protected:
    void Start() override;

private:
    engine::SpriteRenderer* _renderer = nullptr;
};

} // namespace Clutchbound::Gameplay
