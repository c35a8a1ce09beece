#pragma once
// A horizontal slider from 0 to 1: a press anywhere on its bar sets the
// value there, a drag follows the pointer, and the release commits it.
// It shows the value by a filled image (its fill amount) and a knob placed
// along the bar (its anchors), both optional.
#include "engine/base/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float Value() const { return _value; }
    // Clamped to 0..1; raises no event.
    void SetValue(float value);

    // Every change the pointer makes, while it moves.
    Event<float>& OnValueChanged() { return _changed; }
    // The value when the pointer lets go (to save it once, not per move).
    Event<float>& OnReleased() { return _released; }

    void SetFill(Image* fill) { _fill = fill; }
    void SetKnob(RectTransform* knob) { _knob = knob; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Follow(const PointerEventData& e);
    void Show();

    float _value = 0;
    bool _held = false;
    Event<float> _changed, _released;
    Ref<Image> _fill;
    Ref<RectTransform> _knob;
};

} // namespace engine
