#pragma once
// Draws a sprite at its object's transform. Simple mode draws the sprite at
// its own size; sliced mode draws it at Size() (world units) keeping the
// sprite's borders unstretched, for panels and bars that resize.
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderable {
public:
    const std::shared_ptr<engine::Sprite>& Sprite() const { return _sprite; }
    // Keeps Size() unless it was never set, in which case it follows the sprite.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // Loads the sprite by name (see Sprite::Load).
    void SetSprite(const std::string& name) { SetSprite(engine::Sprite::Load(name)); }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // The drawn size in local units for sliced drawing; the sprite's size by default.
    Vector2 Size() const;
    void SetSize(Vector2 size) {
        _size = size;
        _hasSize = true;
    }
    // Mirror the sprite about its pivot.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The sprite's drawn rectangle in its object's local space.
    Rect LocalBounds() const;
    // The world-space box around the drawn sprite.
    Rect Bounds() const override;
    void Draw(DrawList& list) const override;

private:
    std::shared_ptr<engine::Sprite> _sprite;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size;
    bool _hasSize = false;
    bool _flipX = false, _flipY = false;
};

} // namespace engine
