#pragma once
// Puts a UI element halfway between two others vertically when it starts
// (the mean of their anchored heights), keeping its horizontal place.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Brindlecap::BCHelpers::Component::UI {

class LocateBetween : public engine::Component {
public:
    engine::Ref<engine::RectTransform> UpperContainer;
    engine::Ref<engine::RectTransform> LowerContainer;

protected:
    void Start() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace Brindlecap::BCHelpers::Component::UI
