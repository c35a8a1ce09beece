/*
 * Turns a value into a fraction of the bar and animates two edges towards it: the fill's end and
 * the trail's end. SetValue moves one edge at once and starts a pause, Update brings the other to
 * the target over later frames, and Apply lays out the three parts from those edges after each
 * change.
 */
#include "engine/render/ProgressBar.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

void ProgressBar::SetParts(SpriteRenderer* foreground, SpriteRenderer* increase, SpriteRenderer* decrease) {
    _foreground = foreground;
    _increase = increase;
    _decrease = decrease;
    for (SpriteRenderer* part : {_foreground, _increase, _decrease})
        if (part)
            part->SetDrawMode(SpriteDrawMode::Sliced);
    Apply();
}

void ProgressBar::SetSize(Vector2 size) {
    _size = size;
    Apply();
}

void ProgressBar::SetValue(float value, float min, float max, bool immediate) {
    float range = max - min;
    // An empty or inverted range gives 0 instead of a division by zero; 50 in 0..200 gives 0.25.
    // Repeating the current value takes neither animated branch below, so it does not restart the
    // pause.
    float target = range > 0 ? std::clamp((value - min) / range, 0.0f, 1.0f) : 0.0f;
    if (immediate) {
        _target = _fill = _trail = target;
    } else if (target < _target || target < _fill) {
        // Down: the fill jumps, the trail keeps what was lost for a moment.
        _trail = std::max(_trail, _fill);
        _fill = target;
        _wait = _delay;
        _target = target;
    } else if (target > _target) {
        // Up: the trail jumps ahead, the fill catches up.
        _trail = target;
        _wait = _delay;
        _target = target;
    }
    Apply();
}

void ProgressBar::Update() {
    if (_fill == _target && _trail == _target)
        return;
    float dt = Time::DeltaTime();
    if (_wait > 0) {
        _wait -= dt;
        return;
    }
    float step = _speed * dt;
    if (_fill < _target)
        _fill = std::min(_target, _fill + step);
    if (_trail > _target && _trail > _fill)
        _trail = std::max(_target, _trail - step);
    else if (_fill >= _target)
        _trail = _target;
    Apply();
}

void ProgressBar::Place(SpriteRenderer* part, float from, float to) const {
    if (!part)
        return;
    float width = std::max(0.0f, to - from) * _size.x;
    part->SetEnabled(width > 0);
    part->SetSize({width, _size.y});
    // Measured from the bar's centre: on a bar 2 wide, the span 0.25 to 0.75 is 1 wide and sits at
    // x = -1 + 0.5 + 0.5 = 0.
    part->GetTransform().SetLocalPosition({-_size.x / 2 + (from * _size.x) + width / 2, 0, 0});
}

void ProgressBar::Apply() const {
    // At most one trail gets a width; the other gets an empty span, which Place disables.
    bool rising = _trail > _fill && _target > _fill;
    Place(_foreground, 0, _fill);
    Place(_increase, _fill, rising ? _trail : _fill);
    Place(_decrease, _fill, rising ? _fill : _trail);
}

} // namespace engine
