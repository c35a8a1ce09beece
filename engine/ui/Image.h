#pragma once
// A UI picture: a sprite (or a plain colour when there is none) drawn over
// the element's rectangle. Sliced draws the sprite's borders at their art
// size (one canvas unit per art pixel at 100 pixels per unit) and stretches
// the middle; Filled shows FillAmount of it, for bars and cooldown dials.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::shared_ptr<engine::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) { _sprite = std::move(sprite); }
    void SetSprite(const std::string& name) { _sprite = engine::Sprite::Load(name); }

    Type ImageType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // Horizontal and vertical fills grow from the left / bottom, or from the
    // right / top when FillOrigin is 1. Radial fills start at the top and
    // turn clockwise (anticlockwise when FillOrigin is 1).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    // 0..1, clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Keeps the sprite's proportions inside the rectangle (Simple and Filled).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool p) { _preserveAspect = p; }
    // Scales the art size of sliced borders.
    float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { _ppuMultiplier = m > 0 ? m : 1; }
    // Resizes the element to the sprite's art size in canvas units.
    void SetNativeSize();

    void Populate(DrawList& list, Rect rect, const Affine2& toList, float pixelsPerUnit,
                  engine::Color color) const override;

private:
    Rect AspectRect(Rect rect) const;

    std::shared_ptr<engine::Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1;
};

} // namespace engine
