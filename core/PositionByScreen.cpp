/*
 * Turns view fractions into world coordinates for the selected axes; an unselected axis keeps its
 * position. With width 10, ratio 0.5 gives x = 5.
 */
#include "core/PositionByScreen.h"

#include "engine/scene/Transform.h"

namespace Brindlecap::BCScreenManager {

void PositionByScreen::Apply(float width, float height) {
    engine::Vector3 position = GetTransform().Position();
    if (HasX())
        position.x = width * PositionRatio.x;
    if (HasY())
        position.y = height * PositionRatio.y;
    position.z = 0;
    GetTransform().SetPosition(position);
}

} // namespace Brindlecap::BCScreenManager
