#pragma once
// Shortcuts on its own UI rectangle for authored UI events: one component
// of the size (relative to the anchors) or of the world position at a time.
#include "engine/scene/Component.h"

#include <optional>

namespace Brindlecap::BCHelpers::Component::UI {

class UITransform : public engine::Component {
public:
    void ChangeWidth(float width);
    void ChangeHeight(float height);
    void ChangePositionX(float x) { ChangePosition(x, {}, {}); }
    void ChangePositionY(float y) { ChangePosition({}, y, {}); }
    void ChangePositionZ(float z) { ChangePosition({}, {}, z); }
    void ChangePosition(std::optional<float> x = {}, std::optional<float> y = {},
                        std::optional<float> z = {});
};

} // namespace Brindlecap::BCHelpers::Component::UI
