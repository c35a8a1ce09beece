#pragma once
// The layout of a UI element inside its parent's rectangle, in canvas units
// (1080 x 1920 on the reference screen):
//   anchors (AnchorMin, AnchorMax) — fractions of the parent rectangle the
//     element's corners are tied to; equal anchors pin a point, different
//     ones stretch with the parent;
//   Pivot — the point of the element (0..1, bottom-left origin) that
//     AnchoredPosition places and that scale and rotation turn about;
//   AnchoredPosition — pivot offset from the anchor point;
//   SizeDelta — size beyond the anchors' span (the size itself when the
//     anchors coincide);
//   OffsetMin / OffsetMax — the same placement as insets of the lower-left
//     and upper-right corners from their anchors.
// The object's Transform adds its local scale and rotation about the pivot
// (and its local position, normally zero, as a further offset).
#include "engine/base/Affine.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v) { _pivot = v; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }

    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent, inset by the given margins.
    void SetInsets(float left, float bottom, float right, float top);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // A multiplier on the transform's scale that only affects drawing and
    // hit tests, for press responses that must not fight scale tweens.
    float DisplayScale() const { return _displayScale; }
    void SetDisplayScale(float s) { _displayScale = s; }

    // The element's rectangle in its own space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }

    // Maps the element's own space into its root canvas's space (origin at
    // the canvas's bottom-left, canvas units).
    Affine2 LocalToCanvas() const;
    // The screen position (pixels, bottom-left origin) of the pivot.
    Vector2 ScreenPosition() const;
    // The screen-space box around the element.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The root canvas above (or on) this element; null when there is none.
    Canvas* RootCanvas() const;
    // The parent element, or null at a canvas's root.
    RectTransform* ParentRect() const;

    // Layout of this element within a parent rectangle (the parent's own
    // space): the map from own space to the parent's, and the own rectangle.
    Affine2 LocalToParent(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    float _displayScale = 1;
};

// Creates an active UI object with a RectTransform under parent (an element
// or a canvas object).
RectTransform* CreateUIObject(const std::string& name, Component* parent);

} // namespace engine
