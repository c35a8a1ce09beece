/*
 * Sets one edge, both vertical edges or the size of a UI rectangle, or resets a transform's local
 * placement. The offset setters take both axes at once, so each edge helper reads the other axis
 * back and writes it unchanged.
 */
#include "core/TransformExtensions.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Brindlecap::BCHelpers::Extensions {

void TransformExtensions::ResetLocal(engine::Transform& transform) {
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(0);
}

void TransformExtensions::SetLeft(engine::RectTransform& rect, float left) {
    rect.SetOffsetMin({left, rect.OffsetMin().y});
}

void TransformExtensions::SetRight(engine::RectTransform& rect, float right) {
    // The offset grows rightwards and the inset inwards, hence the sign: right 20 stores x as -20.
    rect.SetOffsetMax({-right, rect.OffsetMax().y});
}

void TransformExtensions::SetTop(engine::RectTransform& rect, float top) {
    rect.SetOffsetMax({rect.OffsetMax().x, -top});
}

void TransformExtensions::SetBottom(engine::RectTransform& rect, float bottom) {
    rect.SetOffsetMin({rect.OffsetMin().x, bottom});
}

void TransformExtensions::SetVertical(engine::RectTransform& rect, float top, float bottom) {
    SetTop(rect, top);
    SetBottom(rect, bottom);
}

void TransformExtensions::SetSizeDelta(engine::RectTransform& rect, std::optional<float> width,
                                       std::optional<float> height) {
    const engine::Vector2 size = rect.SizeDelta();
    // An explicit 0 counts as given and is written.
    rect.SetSizeDelta({width.value_or(size.x), height.value_or(size.y)});
}

} // namespace Brindlecap::BCHelpers::Extensions
