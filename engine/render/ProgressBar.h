#pragma once
// A bar in the world showing a value between a minimum and a maximum: a fill
// and two trails. When the value drops, the fill jumps down at once and the
// shrinking trail shows the lost part, then follows the fill after a short
// pause; when it rises, the growing trail jumps up and the fill catches up.
// The three parts are sprite renderers drawn sliced at the bar's width, from
// its left edge; the bar's object sits at the bar's centre.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer;

class ProgressBar : public Component {
public:
    // The fill, the growing trail and the shrinking trail; any may be null.
    void SetParts(SpriteRenderer* foreground, SpriteRenderer* increase, SpriteRenderer* decrease);
    SpriteRenderer* Foreground() const { return _foreground; }
    SpriteRenderer* Increase() const { return _increase; }
    SpriteRenderer* Decrease() const { return _decrease; }
    // Width and height in local units.
    void SetSize(Vector2 size);
    Vector2 Size() const { return _size; }
    // Seconds before a trail starts to follow, and its speed in bar widths per second.
    void SetTrail(float delay, float speed) {
        _delay = delay;
        _speed = speed;
    }

    // Shows value in min..max; immediate skips the trails.
    void SetValue(float value, float min, float max, bool immediate = false);
    // The value's fraction of the bar, 0..1.
    float Fraction() const { return _target; }
    // Where the fill and the trail stand now, 0..1.
    float ShownFill() const { return _fill; }
    float ShownTrail() const { return _trail; }

protected:
    void Update() override;

private:
    void Place(SpriteRenderer* part, float from, float to) const;
    void Apply() const;

    SpriteRenderer* _foreground = nullptr;
    SpriteRenderer* _increase = nullptr;
    SpriteRenderer* _decrease = nullptr;
    Vector2 _size{1, 0.12f};
    float _delay = 0.25f;
    float _speed = 1.5f;
    float _target = 1; // the value's fraction
    float _fill = 1;   // the fill's end
    float _trail = 1;  // the trail's end
    float _wait = 0;   // before the trail or the fill moves
};

} // namespace engine
