#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace engine {

namespace {
// Canvas units per art pixel of a sprite at 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100;

// The radial fill as a triangle fan from the centre: the rectangle's boundary
// from the top, swept clockwise (or anticlockwise) over amount x 360 degrees.
void AddRadial(DrawList& list, const Texture* texture, Rect rect, Rect uv, float amount, bool anticlockwise,
               const Affine2& m, Color color) {
    Vector2 c = rect.Center();
    float hw = rect.width / 2, hh = rect.height / 2;
    auto boundary = [&](float angle) { // angle from the top, clockwise
        float dx = std::sin(angle), dy = std::cos(angle);
        if (anticlockwise)
            dx = -dx;
        float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f,
                           std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    const float kTau = 6.28318530718f;
    float end = amount * kTau;
    // The corners' angles split the sweep so that every edge stays straight.
    float cornerAngle = std::atan2(hw, hh);
    // At most six angles (start, four corners, end): fixed arrays, as this
    // runs for every dial every frame.
    std::array<float, 6> angles{};
    std::size_t angleCount = 0;
    angles[angleCount++] = 0;
    for (float a : {cornerAngle, kTau / 2 - cornerAngle, kTau / 2 + cornerAngle, kTau - cornerAngle})
        if (a < end)
            angles[angleCount++] = a;
    angles[angleCount++] = end;
    auto vertex = [&](Vector2 p) {
        Vector2 f{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
        return DrawList::Vertex{m.Apply(p), color, {uv.x + f.x * uv.width, uv.y + (1 - f.y) * uv.height}};
    };
    std::array<DrawList::Vertex, 7> vertices;
    std::array<int, 15> indices{};
    std::size_t vertexCount = 0, indexCount = 0;
    vertices[vertexCount++] = vertex(c);
    for (std::size_t i = 0; i < angleCount; ++i)
        vertices[vertexCount++] = vertex(boundary(angles[i]));
    for (int i = 1; i + 1 < static_cast<int>(vertexCount); ++i)
        for (int k : {0, i, i + 1})
            indices[indexCount++] = k;
    list.AddTriangles(texture, std::span(vertices.data(), vertexCount),
                      std::span(indices.data(), indexCount));
}
} // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!_sprite)
        return;
    if (auto* rt = GetRectTransform()) {
        Vector2 size = _sprite->PixelSize() * (kReferencePixelsPerUnit / _sprite->PixelsPerUnit());
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
}

Rect Image::AspectRect(Rect rect) const {
    if (!_preserveAspect || !_sprite || _type == Type::Sliced)
        return rect;
    Vector2 px = _sprite->PixelSize();
    float aspect = px.x / px.y;
    if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    }
    float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
}

void Image::Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                     engine::Color color) const {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    rect = AspectRect(rect);
    TextureRegion texture; // none: plain colour
    float borderUnits = kReferencePixelsPerUnit / (_sprite ? _sprite->PixelsPerUnit() : 100) / _ppuMultiplier;
    if (_sprite) {
        Vector2 px = _sprite->PixelSize();
        // The raster follows the drawn size: the rectangle for a stretched
        // picture, the border scale for a sliced one.
        float scale = _type == Type::Sliced ? borderUnits * pixelsPerUnit
                                            : std::max(rect.width / px.x, rect.height / px.y) * pixelsPerUnit;
        texture = _sprite->RegionFor(scale);
    }
    if (_type == Type::Sliced && _sprite) {
        AddSpriteQuads(list, texture, *_sprite, rect, SpriteDrawMode::Sliced, borderUnits, toList, color);
        return;
    }
    if (_type != Type::Filled || _fillAmount >= 1) {
        const Vector2 corners[4] = {toList.Apply(rect.Min()), toList.Apply({rect.XMax(), rect.y}),
                                    toList.Apply(rect.Max()), toList.Apply({rect.x, rect.YMax()})};
        list.AddQuad(texture.texture, corners, texture.uv, color);
        return;
    }
    if (_fillAmount <= 0)
        return;
    if (_fillMethod == FillMethod::Radial360) {
        AddRadial(list, texture.texture, rect, texture.uv, _fillAmount, _fillOrigin == 1, toList, color);
        return;
    }
    Rect shown = rect;
    Rect uv{0, 0, 1, 1};
    if (_fillMethod == FillMethod::Horizontal) {
        shown.width = rect.width * _fillAmount;
        uv.width = _fillAmount;
        if (_fillOrigin == 1) {
            shown.x = rect.XMax() - shown.width;
            uv.x = 1 - _fillAmount;
        }
    } else {
        shown.height = rect.height * _fillAmount;
        uv.height = _fillAmount;
        if (_fillOrigin == 1)
            shown.y = rect.YMax() - shown.height; // from the top: the texture's top rows
        else
            uv.y = 1 - _fillAmount; // from the bottom: the texture's bottom rows
    }
    const Vector2 corners[4] = {toList.Apply(shown.Min()), toList.Apply({shown.XMax(), shown.y}),
                                toList.Apply(shown.Max()), toList.Apply({shown.x, shown.YMax()})};
    list.AddQuad(texture.texture, corners, texture.Map(uv), color);
}

} // namespace engine
