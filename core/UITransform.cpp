/*
 * Changes a single dimension or coordinate by passing the others as empty optionals, which keep
 * their current values. The width and height setters do nothing on an object without a
 * RectTransform.
 */
#include "core/UITransform.h"

#include "core/TransformExtensions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Brindlecap::BCHelpers::Component::UI {

void UITransform::ChangeWidth(float width) {
    if (auto* rect = GetComponent<engine::RectTransform>())
        Extensions::TransformExtensions::SetSizeDelta(*rect, width, {});
}

void UITransform::ChangeHeight(float height) {
    if (auto* rect = GetComponent<engine::RectTransform>())
        Extensions::TransformExtensions::SetSizeDelta(*rect, {}, height);
}

void UITransform::ChangePosition(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    // Read first, so that an x given alone leaves y and z as they were.
    engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({x.value_or(p.x), y.value_or(p.y), z.value_or(p.z)});
}

} // namespace Brindlecap::BCHelpers::Component::UI
