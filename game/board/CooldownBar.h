#pragma once
// The refresh progress bar under a container group: a track and a fill that
// grows from the left as the cooldown runs. Drawn in the world, so it stays
// under its group wherever the group area sits.
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace Clutchbound::Gameplay {

class CooldownBar : public engine::Component {
public:
    // 0..1, clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // The fill is drawn sliced, from x = -width / 2 of the bar's own origin.
    void SetFill(engine::SpriteRenderer* fill, float width);

private:
    engine::SpriteRenderer* _fill = nullptr;
    float _width = 1;
    float _fillAmount = 1;
};

} // namespace Clutchbound::Gameplay
