#pragma once
// Places a world object at a fraction of the view measured from its centre:
// PositionRatio 0.5 is the right (or top) edge, -0.5 the left (or bottom),
// 0 the centre. z becomes 0.
#include "core/ScreenFitter.h"
#include "engine/base/Vector.h"

namespace Brindlecap::BCScreenManager {

class PositionByScreen : public ScreenFitter {
public:
    enum class Axis { X = 1, Y = 16, Both = 17 };

    engine::Vector2 PositionRatio{0.5f, 0.5f};

    Axis SelectedAxis() const { return selectedAxis; }
    void SetSelectedAxis(Axis axis) { selectedAxis = axis; }

protected:
    void Apply(float width, float height) override;

private:
    Axis selectedAxis = Axis::Both;
};

} // namespace Brindlecap::BCScreenManager
