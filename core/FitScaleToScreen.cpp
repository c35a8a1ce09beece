/*
 * Starts from the current local scale, so an axis that is off or whose product is not positive
 * keeps its scale, while z is overwritten regardless.
 */
#include "core/FitScaleToScreen.h"

#include "engine/scene/Transform.h"

namespace Brindlecap::BCScreenManager {

void FitScaleToScreen::Apply(float width, float height) {
    engine::Vector3 scale = GetTransform().LocalScale();
    if (HasX() && FitRatio.x * width > 0)
        scale.x = FitRatio.x * width * Multiplier.x;
    if (HasY() && FitRatio.y * height > 0)
        scale.y = FitRatio.y * height * Multiplier.y;
    GetTransform().SetLocalScale({scale.x, scale.y, 0});
}

} // namespace Brindlecap::BCScreenManager
