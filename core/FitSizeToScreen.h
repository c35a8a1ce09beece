#pragma once
// Sizes a UI rectangle to a fraction of the view, at 100 UI units per world
// unit: on each axis it works on, a positive FitRatio x world size x 100
// (times Multiplier) becomes the rectangle's size.
#include "core/ScreenFitter.h"
#include "engine/base/Vector.h"

namespace engine {
class RectTransform;
}

namespace Brindlecap::BCScreenManager {

class FitSizeToScreen : public ScreenFitter {
public:
    engine::Vector2 FitRatio;
    engine::Vector2 Multiplier{1, 1};

    // Its own UI rectangle; null on an object without one.
    engine::RectTransform* RectTransform() const;

protected:
    void Apply(float width, float height) override;
};

} // namespace Brindlecap::BCScreenManager
