#pragma once
// A screen-space UI root over the screen's view rectangle (the whole screen,
// or the centred strip of a wide window; Screen::ViewRect), clipped to it.
// Its elements are laid out in canvas units and scaled to the view from the
// reference resolution (1080 x 1920): the
// scale factor blends the width and height ratios by MatchWidthOrHeight
// (0, the default, follows the width; 1 the height; in between a
// logarithmic mix).
// Canvases draw over the world, in SortingOrder, each depth first in
// hierarchy order (later siblings on top).
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r) { _reference = r; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = m; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the view divided by ScaleFactor).
    Vector2 Size() const;
    // The canvas in screen pixels (bottom-left origin): the view rectangle.
    Rect PixelRect() const;
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    Vector2 CanvasToScreenPoint(Vector2 canvas) const;

    // Draws every root canvas into list (which the renderer has set up for the screen).
    static void DrawAll(DrawList& list);
    // The topmost element under a screen point that takes pointer events:
    // a raycast-target graphic, active and enabled, not under a group that
    // lets pointers through. Null when the pointer is over no UI.
    static Graphic* RaycastAll(Vector2 screen);

private:
    void Draw(DrawList& list) const;
    Graphic* Raycast(Vector2 screen) const;

    Vector2 _reference{1080, 1920};
    float _match = 0; // follow the width: a portrait layout keeps its full width on taller phones
    int _sortingOrder = 0;
};

// Fades and gates a whole subtree: its alpha multiplies into every graphic
// below; Interactable false turns the buttons below off; BlocksRaycasts
// false lets pointers through to what lies underneath.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool i) { _interactable = i; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool b) { _blocksRaycasts = b; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace engine
