#pragma once
// Text in the world: drawn with the sprites, sorted like them, placed by its
// object's transform. The box is in world units about the object's position
// (Pivot 0..1 says which point of the box sits there); FontSize is in world
// units too. Rendered at the pixels it covers on screen.
#include "engine/render/Renderable.h"
#include "engine/ui/TextBlock.h"

namespace engine {

class TextMesh : public TextComponent<Renderable> {
public:
    Vector2 BoxSize() const { return _box; }
    void SetBoxSize(Vector2 size) { _box = size; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }

    Rect Bounds() const override;
    void Draw(DrawList& list) const override;

private:
    Rect LocalBox() const { return {-_pivot.x * _box.x, -_pivot.y * _box.y, _box.x, _box.y}; }

    Vector2 _box{4, 1};
    Vector2 _pivot{0.5f, 0.5f};
};

} // namespace engine
