#pragma once
// Base of the UI elements that draw (Image, Text). Its colour is the
// element's own; Tint is set by a button for its pressed or disabled look;
// both multiply with the alpha of the canvas groups above.
#include "engine/base/Affine.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    engine::Color Tint() const { return _tint; }
    void SetTint(engine::Color c) { _tint = c; }
    // Whether the element catches pointer events (and hides what is under it from them).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool r) { _raycastTarget = r; }
    // Drawn past its canvas's view too, over the bars beside a strip view
    // (a dimming behind a panel); it still catches pointers only inside it.
    bool SpansScreen() const { return _spansScreen; }
    void SetSpansScreen(bool spans) { _spansScreen = spans; }

    RectTransform* GetRectTransform() const;

    // Adds the element's triangles. rect is its rectangle in its own space,
    // toList maps that space to the list's input space, pixelsPerUnit is
    // the screen pixels per canvas unit, color the final colour (own colour x
    // tint x group alpha).
    virtual void Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                          engine::Color color) const = 0;

private:
    engine::Color _color = engine::Color::White();
    engine::Color _tint = engine::Color::White();
    bool _raycastTarget = true;
    bool _spansScreen = false;
};

} // namespace engine
