#pragma once
// Text in the world: drawn with the sprites, sorted like them, placed by its
// object's transform. The box is in world units about the object's position
// (Pivot 0..1 says which point of the box sits there); FontSize is in world
// units too. Rendered at the pixels it covers on screen.
#include "Renderable.h"
#include "ui/TextBlock.h"

#include <memory>
#include <string>

namespace engine {

class TextMesh : public Renderable {
public:
    const std::string& GetText() const { return _block.text; }
    void SetText(std::string text) { _block.text = std::move(text); }
    std::shared_ptr<FontAsset> Font() const { return _block.Font(); }
    void SetFont(std::shared_ptr<FontAsset> font) { _block.font = std::move(font); }
    float FontSize() const { return _block.fontSize; }
    void SetFontSize(float size) { _block.fontSize = size; }
    TextAlignment Alignment() const { return _block.alignment; }
    void SetAlignment(TextAlignment a) { _block.alignment = a; }
    bool WordWrap() const { return _block.wrap; }
    void SetWordWrap(bool wrap) { _block.wrap = wrap; }
    Vector2 BoxSize() const { return _box; }
    void SetBoxSize(Vector2 size) { _box = size; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }

    Rect Bounds() const override;
    void Draw(DrawList& list) const override;

private:
    Rect LocalBox() const { return {-_pivot.x * _box.x, -_pivot.y * _box.y, _box.x, _box.y}; }

    TextBlock _block{};
    Vector2 _box{4, 1};
    Vector2 _pivot{0.5f, 0.5f};
};

} // namespace engine
