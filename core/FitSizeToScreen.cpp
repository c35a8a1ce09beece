/*
 * Resizes the rectangle axis by axis through its current anchors, and does nothing on an object
 * that has no rectangle.
 */
#include "core/FitSizeToScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Brindlecap::BCScreenManager {

namespace {
constexpr float kUiUnitsPerWorldUnit = 100;
}

engine::RectTransform* FitSizeToScreen::RectTransform() const {
    return GetComponent<engine::RectTransform>();
}

void FitSizeToScreen::Apply(float width, float height) {
    engine::RectTransform* rect = RectTransform();
    if (!rect)
        return;
    // The tests below look at this product before Multiplier is applied: a ratio of 0.5 on a width
    // of 8 gives 400, which a Multiplier of 2 turns into 800.
    const float x = FitRatio.x * width * kUiUnitsPerWorldUnit;
    const float y = FitRatio.y * height * kUiUnitsPerWorldUnit;
    if (HasX() && x > 0)
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, x * Multiplier.x);
    if (HasY() && y > 0)
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, y * Multiplier.y);
}

} // namespace Brindlecap::BCScreenManager
