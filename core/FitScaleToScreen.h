#pragma once
// Scales a world object to a fraction of the view: on each axis it works on,
// a positive FitRatio x world size (times Multiplier) becomes the local
// scale; the z scale becomes 0.
#include "core/ScreenFitter.h"
#include "engine/base/Vector.h"

namespace Brindlecap::BCScreenManager {

class FitScaleToScreen : public ScreenFitter {
public:
    engine::Vector2 FitRatio;
    engine::Vector2 Multiplier{1, 1};

protected:
    void Apply(float width, float height) override;
};

} // namespace Brindlecap::BCScreenManager
