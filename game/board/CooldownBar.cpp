/*
 * Turns a 0..1 amount into the width and position of a fill sprite. Both setters end in the same
 * layout step, so the amount and the sprite may be set in either order.
 */
#include "game/board/CooldownBar.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Clutchbound::Gameplay {

void CooldownBar::SetFill(engine::SpriteRenderer* fill, float width) {
    _fill = fill;
    _width = width;
    SetFillAmount(_fillAmount);
}

void CooldownBar::SetFillAmount(float amount) {
    // NaN is caught first because clamp would pass it through.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (!_fill)
        return;
    engine::Vector2 size = _fill->Size();
    float width = _width * _fillAmount;
    _fill->SetSize({width, size.y});
    // Left-aligned: the fill's centre moves right as it grows.
    engine::Transform& t = _fill->GetTransform();
    engine::Vector3 p = t.LocalPosition();
    // With _width 2 and amount 0.25 the fill is 0.5 wide and centred at -0.75, so its left edge
    // stays at -1.
    t.SetLocalPosition({(width - _width) * 0.5f, p.y, p.z});
    _fill->SetEnabled(width > 0);
}

} // namespace Clutchbound::Gameplay
