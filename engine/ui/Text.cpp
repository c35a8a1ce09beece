#include "Text.h"

#include "../Texture.h"
#include "Canvas.h"
#include "RectTransform.h"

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
} // namespace

Text::Text() = default;
Text::~Text() = default;

int Text::FittingPixelSize(const FontAsset& font, Vector2 box, float pixelsPerUnit) const {
    int wrap = _wrap ? static_cast<int>(box.x) : 0;
    auto fits = [&](int px) {
        FontAsset::Layout l = font.LayOut(_text, px, wrap);
        return !l.overflows && l.width <= box.x && l.height <= box.y;
    };
    int lo = std::max(1, static_cast<int>(std::floor(_fontSizeMin * pixelsPerUnit)));
    int hi = std::max(lo, static_cast<int>(std::floor(_fontSizeMax * pixelsPerUnit)));
    if (!fits(lo))
        return lo; // the smallest allowed size, overflowing
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

Vector2 Text::PreferredSize() const {
    std::shared_ptr<FontAsset> font = Font();
    if (!font)
        return {};
    float ppu = 1;
    if (auto* rt = GetRectTransform())
        if (Canvas* c = rt->RootCanvas())
            ppu = c->ScaleFactor();
    FontAsset::Layout l = font->LayOut(_text, std::max(1, static_cast<int>(std::lround(_fontSize * ppu))), 0);
    return Vector2{static_cast<float>(l.width), static_cast<float>(l.height)} / ppu;
}

void Text::Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                    engine::Color color) const {
    std::shared_ptr<FontAsset> font = Font();
    if (!font || _text.empty())
        return;
    Vector2 boxPixels = rect.Size() * pixelsPerUnit;
    int pixelSize;
    if (_autoSize) {
        // Fitting lays the text out several times; do it only when the box or text changed.
        if (_cache.box == boxPixels && _cache.text == _text && _cache.font == font.get() &&
            _cache.boxPixelSize > 0 && _cache.fitMin == _fontSizeMin && _cache.fitMax == _fontSizeMax)
            pixelSize = _cache.boxPixelSize;
        else
            pixelSize = FittingPixelSize(*font, boxPixels, pixelsPerUnit);
        _cache.box = boxPixels;
        _cache.fitMin = _fontSizeMin;
        _cache.fitMax = _fontSizeMax;
        _cache.boxPixelSize = pixelSize;
    } else {
        pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * pixelsPerUnit)));
    }
    int wrap = _wrap ? static_cast<int>(std::ceil(boxPixels.x)) : 0;
    int align = Column(_alignment);
    if (!_cache.texture || !_cache.texture->Valid() || _cache.text != _text || _cache.font != font.get() ||
        _cache.pixelSize != pixelSize || _cache.wrapWidth != wrap || _cache.align != align) {
        _cache.text = _text;
        _cache.font = font.get();
        _cache.pixelSize = pixelSize;
        _cache.wrapWidth = wrap;
        _cache.align = align;
        _cache.layout = font->LayOut(_text, pixelSize, wrap);
        _cache.texture = font->Render(_cache.layout, pixelSize, align);
    }
    _renderedSize = static_cast<float>(pixelSize) / pixelsPerUnit;
    if (!_cache.texture)
        return;
    Vector2 size =
        Vector2{static_cast<float>(_cache.texture->Width()), static_cast<float>(_cache.texture->Height())} /
        pixelsPerUnit;
    float x = rect.x + (rect.width - size.x) * 0.5f * static_cast<float>(align);
    float y = rect.y + (rect.height - size.y) * 0.5f * static_cast<float>(2 - Row(_alignment));
    const Vector2 corners[4] = {toList.Apply({x, y}), toList.Apply({x + size.x, y}),
                                toList.Apply({x + size.x, y + size.y}), toList.Apply({x, y + size.y})};
    list.AddQuad(_cache.texture.get(), corners, {0, 0, 1, 1}, color);
}

} // namespace engine
