/*
 * Turns presses, drags and releases into a value from 0 to 1 along the element's screen box.
 * Follow moves the value and reports changes, while SetValue only clamps, stores and shows it, so
 * code can set it silently.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Slider::SetValue(float value) {
    _value = value > 0 ? std::min(value, 1.0f) : 0; // NaN reads as 0
    Show();
}

void Slider::OnPointerDown(PointerEventData& e) {
    _held = true;
    Follow(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (_held)
        Follow(e);
}

void Slider::OnPointerUp(PointerEventData& e) {
    if (!_held)
        return;
    _held = false;
    if (!e.canceled) // a focus loss keeps what the drag reached, and saves it too
        Follow(e);
    _released.Invoke(_value);
}

void Slider::Follow(const PointerEventData& e) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    Rect box = rect->ScreenRect();
    // The negated test also turns away a NaN width before the division.
    if (!(box.width > 0))
        return;
    float before = _value;
    // With a box starting at 100 and 200 wide, a pointer at 150 gives 0.25.
    SetValue((e.position.x - box.x) / box.width);
    if (_value != before)
        _changed.Invoke(_value);
}

void Slider::Show() {
    if (Image* fill = _fill.Get())
        fill->SetFillAmount(_value);
    if (RectTransform* knob = _knob.Get())
        knob->SetAnchors({_value, 0.5f}, {_value, 0.5f});
}

} // namespace engine
