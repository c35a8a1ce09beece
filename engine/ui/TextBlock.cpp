/*
 * Draws a string as one textured quad, keeping the rendered texture between draws. Draw picks a
 * whole pixel size, through FittingPixelSize when autoSize is on, renders again only if the text,
 * font, size, wrap width or alignment differs from the cached one, then places the quad in the
 * box. Fitting, measuring and rendering all overwrite the shared _layout, so what later draws need
 * is copied into _cache.
 */
#include "engine/ui/TextBlock.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int Column(TextAlignment a) {
    return static_cast<int>(a) % 3; // 0 left, 1 centre, 2 right
}
int Row(TextAlignment a) {
    return static_cast<int>(a) / 3; // 0 top, 1 middle, 2 bottom
}
int PixelSize(float size, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
}
} // namespace

// Defined here, where Texture is a complete type, because the cache's unique_ptr must be able to
// delete it.
TextBlock::TextBlock() = default;
TextBlock::~TextBlock() = default;

// A binary search over whole pixel sizes, which relies on no larger size fitting once a smaller
// one fails.
int TextBlock::FittingPixelSize(const FontAsset& face, Vector2 box, float pixelsPerUnit) const {
    int wrapWidth = wrap ? static_cast<int>(box.x) : 0;
    const std::string& sized = sizingText.empty() ? text : sizingText;
    auto fits = [&](int px) {
        face.LayOut(sized, px, wrapWidth, _layout);
        return !_layout.overflows && _layout.width <= box.x && _layout.height <= box.y;
    };
    int lo = std::max(1, static_cast<int>(std::floor(fontSizeMin * pixelsPerUnit)));
    int hi = std::max(lo, static_cast<int>(std::floor(fontSizeMax * pixelsPerUnit)));
    if (!fits(lo))
        return lo; // the smallest allowed size, overflowing
    while (lo < hi) {
        // Rounding up keeps the loop moving: with lo 20 and hi 21, rounding down would try 20
        // again without end.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

Vector2 TextBlock::PreferredSize(float pixelsPerUnit) const {
    std::shared_ptr<FontAsset> face = Font();
    if (!face)
        return {};
    face->LayOut(text, PixelSize(fontSize, pixelsPerUnit), 0, _layout);
    return Vector2{static_cast<float>(_layout.width), static_cast<float>(_layout.height)} / pixelsPerUnit;
}

void TextBlock::Draw(DrawList& list, Rect box, const Affine2& toList, float pixelsPerUnit,
                     Color color) const {
    std::shared_ptr<FontAsset> face = Font();
    if (!face || text.empty() || pixelsPerUnit <= 0)
        return;
    Vector2 boxPixels = box.Size() * pixelsPerUnit;
    int pixelSize;
    if (autoSize) {
        // Fitting lays the text out several times; do it only when the box or text changed.
        const std::string& sized = sizingText.empty() ? text : sizingText;
        // The font field is shared with the texture check below, which a changed font also fails
        // and which then updates it.
        if (_cache.box == boxPixels && _cache.fitText == sized && _cache.font == face.get() &&
            _cache.boxPixelSize > 0 && _cache.fitMin == fontSizeMin && _cache.fitMax == fontSizeMax)
            pixelSize = _cache.boxPixelSize;
        else
            pixelSize = FittingPixelSize(*face, boxPixels, pixelsPerUnit);
        _cache.box = boxPixels;
        _cache.fitText = sized;
        _cache.fitMin = fontSizeMin;
        _cache.fitMax = fontSizeMax;
        _cache.boxPixelSize = pixelSize;
    } else {
        pixelSize = PixelSize(fontSize, pixelsPerUnit);
    }
    int wrapWidth = wrap ? static_cast<int>(std::ceil(boxPixels.x)) : 0;
    int align = Column(alignment);
    if (!_cache.texture || !_cache.texture->Valid() || _cache.text != text || _cache.font != face.get() ||
        _cache.pixelSize != pixelSize || _cache.wrapWidth != wrapWidth || _cache.align != align) {
        _cache.text = text;
        _cache.font = face.get();
        _cache.pixelSize = pixelSize;
        _cache.wrapWidth = wrapWidth;
        _cache.align = align;
        // Fitting may have left _layout at another size it tried, so the chosen size is laid out
        // again before rendering.
        face->LayOut(text, pixelSize, wrapWidth, _layout);
        face->Render(text, _layout, pixelSize, align, _cache.texture);
        _cache.width = _layout.width;
        _cache.height = _layout.height;
    }
    _renderedSize = static_cast<float>(pixelSize) / pixelsPerUnit;
    if (!_cache.texture)
        return;
    Vector2 size =
        Vector2{static_cast<float>(_cache.width), static_cast<float>(_cache.height)} / pixelsPerUnit;
    // Column 0, 1 or 2 puts none, half or all of the spare width on the left: text 60 wide in a
    // box of 100 starts 0, 20 or 40 in. Rows count from the top while y grows upwards, hence 2 -
    // Row.
    float x = box.x + (box.width - size.x) * 0.5f * static_cast<float>(align);
    float y = box.y + (box.height - size.y) * 0.5f * static_cast<float>(2 - Row(alignment));
    const Vector2 corners[4] = {toList.Apply({x, y}), toList.Apply({x + size.x, y}),
                                toList.Apply({x + size.x, y + size.y}), toList.Apply({x, y + size.y})};
    const Rect uv{0, 0, static_cast<float>(_cache.width) / static_cast<float>(_cache.texture->Width()),
                  static_cast<float>(_cache.height) / static_cast<float>(_cache.texture->Height())};
    list.AddQuad(_cache.texture.get(), corners, uv, color);
}

} // namespace engine
