#pragma once
// Helpers on scene transforms and UI rectangles. A rectangle's insets are
// measured from its anchors: left and bottom are the lower-left offset, right
// and top the upper-right offset negated.
#include <optional>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace Brindlecap::BCHelpers::Extensions {

class TransformExtensions {
public:
    // Local position 0 and no local rotation; the scale is kept.
    static void ResetLocal(engine::Transform& transform);

    static void SetLeft(engine::RectTransform& rect, float left);
    static void SetRight(engine::RectTransform& rect, float right);
    static void SetTop(engine::RectTransform& rect, float top);
    static void SetBottom(engine::RectTransform& rect, float bottom);
    static void SetVertical(engine::RectTransform& rect, float top, float bottom);
    // The size relative to the anchors; a dimension left out keeps its value.
    static void SetSizeDelta(engine::RectTransform& rect, std::optional<float> width = {},
                             std::optional<float> height = {});
};

} // namespace Brindlecap::BCHelpers::Extensions
