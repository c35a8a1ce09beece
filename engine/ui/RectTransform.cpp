/*
 * Turns anchors, pivot, offset and size delta into rectangles, maps and screen boxes. No result is
 * stored: GetRect asks the parent for its rectangle first, up to the canvas, and LocalToCanvas
 * multiplies the maps of the same chain, so a changed setting shows at the next query. The screen
 * queries then convert canvas units to pixels through the root canvas, or take them as pixels when
 * there is none.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}
Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Mul(_sizeDelta, Vector2{1 - _pivot.x, 1 - _pivot.y});
}
void RectTransform::SetOffsetMin(Vector2 v) {
    // Read before _sizeDelta changes, because OffsetMax depends on it; this keeps the opposite
    // corner in place.
    Vector2 max = OffsetMax();
    _sizeDelta = max - v;
    _anchoredPosition = v + Mul(_sizeDelta, _pivot);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 min = OffsetMin();
    _sizeDelta = v - min;
    _anchoredPosition = min + Mul(_sizeDelta, _pivot);
}

void RectTransform::SetInsets(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    // Each setter keeps the other corner, so both together give a size delta of minus the margins:
    // 10 left and 30 right make -40.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize;
    if (parent)
        parentSize = parent->GetRect().Size();
    else if (Canvas* c = GetGameObject().GetComponent<Canvas>())
        parentSize = c->Size();
    // The anchors already span part of the parent: 0.25 to 0.75 of a width of 400 is 200, so a
    // size of 250 stores 50. It is worked out once, so a stretched element still changes size with
    // its parent later.
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vector2 span = Mul(parentRect.Size(), _anchorMax - _anchorMin);
    Vector2 size = span + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Affine2 RectTransform::LocalToParent(const Rect& parentRect) const {
    // The pivot's place within the anchor span: anchors 0 and 1 with pivot 0.5 give 0.5. The
    // parent's Min is added below because its origin is its pivot, not its corner.
    Vector2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    Vector3 local = GetTransform().LocalPosition();
    Vector2 pivotInParent =
        parentRect.Min() + Mul(parentRect.Size(), anchor) + _anchoredPosition + Vector2(local);
    Vector3 scale = GetTransform().LocalScale();
    return Affine2::TRS(pivotInParent, GetTransform().LocalRotation(),
                        {scale.x * _displayScale, scale.y * _displayScale});
}

RectTransform* RectTransform::ParentRect() const {
    if (GetGameObject().GetComponent<Canvas>())
        return nullptr; // a canvas is the root of its elements
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Rect RectTransform::GetRect() const {
    // A canvas is centred on its origin; LocalToCanvas shifts it by half its size, and the two
    // must agree.
    if (Canvas* c = GetGameObject().GetComponent<Canvas>()) {
        Vector2 size = c->Size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    if (RectTransform* parent = ParentRect())
        return RectIn(parent->GetRect());
    return RectIn({});
}

Affine2 RectTransform::LocalToCanvas() const {
    if (Canvas* c = GetGameObject().GetComponent<Canvas>())
        return Affine2::Translation(c->Size() / 2);
    RectTransform* parent = ParentRect();
    if (!parent)
        return LocalToParent({});
    return parent->LocalToCanvas() * LocalToParent(parent->GetRect());
}

Vector2 RectTransform::ScreenPosition() const {
    Canvas* canvas = RootCanvas();
    Vector2 p = LocalToCanvas().Apply({0, 0});
    return canvas ? canvas->CanvasToScreenPoint(p) : p;
}

Rect RectTransform::ScreenRect() const {
    Canvas* canvas = RootCanvas();
    float sf = canvas ? canvas->ScaleFactor() : 1;
    Vector2 origin = canvas ? canvas->PixelRect().Min() : Vector2{};
    Rect r = LocalToCanvas().Bounds(GetRect());
    return {origin.x + r.x * sf, origin.y + r.y * sf, r.width * sf, r.height * sf};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Canvas* canvas = RootCanvas();
    Vector2 point = canvas ? canvas->ScreenToCanvasPoint(screen) : screen;
    // Testing in the element's own space respects its rotation, where ScreenRect's upright box
    // would also take in the empty corners.
    Vector2 local = LocalToCanvas().Inverse().Apply(point);
    return GetRect().Contains(local);
}

RectTransform* CreateUIObject(const std::string& name, Component* parent) {
    GameObject* go = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    return go->AddComponent<RectTransform>();
}

} // namespace engine
