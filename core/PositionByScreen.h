#pragma once
// Places a world object at a fraction of the view measured from its centre:
// PositionRatio 0.5 is the right (or top) edge, -0.5 the left (or bottom),
// 0 the centre. z becomes 0.
#include "core/ScreenFitter.h"
#include "engine/base/Vector.h"

namespace Brindlecap::BCScreenManager {

class PositionByScreen : public ScreenFitter {
public:
    engine::Vector2 PositionRatio{0.5f, 0.5f};

protected:
    void Apply(float width, float height) override;
};

} // namespace Brindlecap::BCScreenManager
