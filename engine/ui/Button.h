#pragma once
// A clickable UI element. It tints its target graphic (the Graphic on its
// own object unless set) with the normal, pressed or disabled colour, and
// while pressed shrinks slightly (PressScale) so a touch is felt at once.
// A click raises OnClick when the button and every canvas group above it
// are interactable. A disabled button still catches pointers, so it blocks
// what lies under it.
#include "engine/base/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _target = graphic; }

    engine::Color NormalColor() const { return _normal; }
    void SetNormalColor(engine::Color c) { _normal = c; }
    engine::Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(engine::Color c) { _pressedColor = c; }
    engine::Color DisabledColor() const { return _disabled; }
    void SetDisabledColor(engine::Color c) { _disabled = c; }
    float PressScale() const { return _pressScale; }
    void SetPressScale(float s) { _pressScale = s; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyLook(); }

private:
    void ApplyLook();

    Event<> _onClick;
    bool _interactable = true;
    bool _pressed = false;
    Ref<Graphic> _target;
    engine::Color _normal = engine::Color::White();
    engine::Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color _disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float _pressScale = 0.95f;
};

} // namespace engine
