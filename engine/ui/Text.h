#pragma once
// A UI text: a string in a font at a size (canvas units), coloured, placed
// in the element's rectangle by its alignment and wrapped at the
// rectangle's width. With AutoSize the size is the largest from
// FontSizeMin to FontSizeMax at which the text fits the rectangle.
// Rendered through SDL_ttf at the screen's pixel size, so it is sharp on
// any screen.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextBlock.h"

namespace engine {

class Text : public TextComponent<Graphic> {
public:
    // The laid-out text's size in canvas units at the current screen scale.
    Vector2 PreferredSize() const;

    void Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                  engine::Color color) const override {
        _block.Draw(list, rect, toList, pixelsPerUnit, color);
    }
};

} // namespace engine
