#pragma once
// A UI text: a string in a font at a size (canvas units), coloured, placed
// in the element's rectangle by its alignment and wrapped at the
// rectangle's width. With AutoSize the size is the largest from
// FontSizeMin to FontSizeMax at which the text fits the rectangle.
// Rendered through SDL_ttf at the screen's pixel size, so it is sharp on
// any screen.
#include "Font.h"
#include "Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The font set, or FontAsset::Default() when none is.
    std::shared_ptr<FontAsset> Font() const { return _font ? _font : FontAsset::Default(); }
    void SetFont(std::shared_ptr<FontAsset> font) { _font = std::move(font); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    bool WordWrap() const { return _wrap; }
    void SetWordWrap(bool wrap) { _wrap = wrap; }
    bool AutoSize() const { return _autoSize; }
    void SetAutoSize(bool autoSize) { _autoSize = autoSize; }
    float FontSizeMin() const { return _fontSizeMin; }
    void SetFontSizeMin(float size) { _fontSizeMin = size; }
    float FontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeMax(float size) { _fontSizeMax = size; }

    // The size the text was last drawn at (after automatic sizing), in canvas units.
    float RenderedFontSize() const { return _renderedSize; }
    // The laid-out text's size in canvas units at the current screen scale.
    Vector2 PreferredSize() const;

    void Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                  engine::Color color) const override;

private:
    int FittingPixelSize(const FontAsset& font, Vector2 boxPixels, float pixelsPerUnit) const;

    std::string _text;
    std::shared_ptr<FontAsset> _font;
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _wrap = true;
    bool _autoSize = false;
    float _fontSizeMin = 18;
    float _fontSizeMax = 72;

    // What was rendered last; redone when any part of the key changes.
    struct Cache {
        std::string text;
        const FontAsset* font = nullptr;
        int pixelSize = 0;
        int wrapWidth = -1;
        int align = -1;
        Vector2 box;
        float fitMin = 0, fitMax = 0;
        int boxPixelSize = 0; // the fitted size for box
        FontAsset::Layout layout;
        std::unique_ptr<Texture> texture;
    };
    mutable Cache _cache;
    mutable float _renderedSize = 0;
};

} // namespace engine
