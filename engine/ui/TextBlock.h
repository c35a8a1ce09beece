#pragma once
// The shared core of UI text and world text: a string in a font, sized,
// aligned and wrapped in a box, rendered through the font once and redrawn
// from the cached texture until something that changes the pixels changes.
#include "engine/base/Affine.h"
#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Font.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextBlock {
public:
    TextBlock();
    ~TextBlock();

    std::string text;
    std::shared_ptr<FontAsset> font; // FontAsset::Default() when empty
    float fontSize = 36;             // in the box's units
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    bool autoSize = false; // the largest size in [fontSizeMin, fontSizeMax] that fits the box
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    // With automatic sizing, the text the size is fitted for when it is not
    // empty: a line that types out keeps the size of the whole line.
    std::string sizingText;

    std::shared_ptr<FontAsset> Font() const { return font ? font : FontAsset::Default(); }
    // Adds the text's quad: box in the box's own space, toList into the list's
    // space, pixelsPerUnit the screen pixels per box unit.
    void Draw(DrawList& list, Rect box, const Affine2& toList, float pixelsPerUnit, Color color) const;
    // The size drawn last (after automatic sizing), in box units.
    float RenderedFontSize() const { return _renderedSize; }
    // The unwrapped text's size in box units at pixelsPerUnit.
    Vector2 PreferredSize(float pixelsPerUnit) const;

private:
    int FittingPixelSize(const FontAsset& face, Vector2 boxPixels, float pixelsPerUnit) const;

    struct Cache {
        std::string text;
        const FontAsset* font = nullptr;
        int pixelSize = 0;
        int wrapWidth = -1;
        int align = -1;
        Vector2 box;
        float fitMin = 0, fitMax = 0;
        std::string fitText;              // the text the fitted size was found for
        int boxPixelSize = 0;             // the fitted size for box
        std::unique_ptr<Texture> texture; // the text in its top-left corner
        int width = 0, height = 0;        // of the text in texture, pixels
    };
    mutable Cache _cache;
    mutable FontAsset::Layout _layout; // reused by every layout of this text
    mutable float _renderedSize = 0;
};

// The text settings as accessors, for the components drawn from a TextBlock
// (Text on a canvas, TextMesh in the world).
template <typename Base> class TextComponent : public Base {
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
    const std::string& SizingText() const { return _block.sizingText; }
    void SetSizingText(std::string text) { _block.sizingText = std::move(text); }
    // The size the text was last drawn at (after automatic sizing).
    float RenderedFontSize() const { return _block.RenderedFontSize(); }

protected:
    TextBlock _block;
};

} // namespace engine
