#pragma once
// A UI text: a string in a font at a size (canvas units), coloured, placed
// in the element's rectangle by its alignment and wrapped at the
// rectangle's width. With AutoSize the size is the largest from
// FontSizeMin to FontSizeMax at which the text fits the rectangle.
// Rendered through SDL_ttf at the screen's pixel size, so it is sharp on
// any screen.
#include "Graphic.h"
#include "TextBlock.h"

#include <memory>
#include <string>

namespace engine {

class Text : public Graphic {
public:
    const std::string& GetText() const { return _block.text; }
    void SetText(std::string text) { _block.text = std::move(text); }
    // The font set, or FontAsset::Default() when none is.
    std::shared_ptr<FontAsset> Font() const { return _block.Font(); }
    void SetFont(std::shared_ptr<FontAsset> font) { _block.font = std::move(font); }
    float FontSize() const { return _block.fontSize; }
    void SetFontSize(float size) { _block.fontSize = size; }
    TextAlignment Alignment() const { return _block.alignment; }
    void SetAlignment(TextAlignment a) { _block.alignment = a; }
    bool WordWrap() const { return _block.wrap; }
    void SetWordWrap(bool wrap) { _block.wrap = wrap; }
    bool AutoSize() const { return _block.autoSize; }
    void SetAutoSize(bool autoSize) { _block.autoSize = autoSize; }
    float FontSizeMin() const { return _block.fontSizeMin; }
    void SetFontSizeMin(float size) { _block.fontSizeMin = size; }
    float FontSizeMax() const { return _block.fontSizeMax; }
    void SetFontSizeMax(float size) { _block.fontSizeMax = size; }

    // The size the text was last drawn at (after automatic sizing), in canvas units.
    float RenderedFontSize() const { return _block.RenderedFontSize(); }
    // The laid-out text's size in canvas units at the current screen scale.
    Vector2 PreferredSize() const;

    void Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                  engine::Color color) const override {
        _block.Draw(list, rect, toList, pixelsPerUnit, color);
    }

private:
    TextBlock _block;
};

} // namespace engine
