#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    _sprite = std::move(sprite);
}

Vector2 SpriteRenderer::Size() const {
    if (_hasSize)
        return _size;
    return _sprite ? _sprite->Size() : Vector2{};
}

Rect SpriteRenderer::LocalBounds() const {
    if (!_sprite)
        return {};
    if (_drawMode == SpriteDrawMode::Simple)
        return _sprite->Bounds();
    Vector2 size = Size(), pivot = _sprite->Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect SpriteRenderer::Bounds() const {
    return LocalToWorld().Bounds(LocalBounds());
}

void SpriteRenderer::Draw(DrawList& list) const {
    if (!_sprite)
        return;
    Affine2 m = LocalToWorld();
    // Raster at the pixels this sprite covers on screen. The object's scale
    // counts only above 1 and in steps of a half octave, so that a scale
    // tween does not redo the raster at every step.
    float objectScale = std::max({1.0f, std::hypot(m.a, m.b), std::hypot(m.c, m.d)});
    objectScale = std::exp2(std::ceil(std::log2(objectScale) * 2) / 2);
    float screenPerArtPixel = list.PixelsPerUnit() / _sprite->PixelsPerUnit();
    const TextureRegion texture = _sprite->RegionFor(screenPerArtPixel * objectScale);
    AddSpriteQuads(list, texture, *_sprite, LocalBounds(), _drawMode, 1.0f / _sprite->PixelsPerUnit(), m,
                   Color(), _flipX, _flipY);
}

} // namespace engine
