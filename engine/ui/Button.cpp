/*
 * Turns pointer events into a pressed state and a click event, and derives tint and scale from
 * that state and the canvas groups above. State changes end in ApplyLook, which recomputes the
 * whole look.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops a held press, so the button does not look pressed when made interactable again.
    if (!interactable)
        _pressed = false;
    ApplyLook();
}

bool Button::IsInteractable() const {
    if (!_interactable)
        return false;
    // Starts at the button's own object; disabled groups are ignored.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* g = t->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && !g->Interactable())
            return false;
    return true;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _target.Get())
        return g;
    return GetComponent<Graphic>();
}

void Button::ApplyLook() {
    bool interactable = IsInteractable();
    if (Graphic* g = TargetGraphic())
        g->SetTint(!interactable ? _disabled : _pressed ? _pressedColor : _normal);
    // _pressed can outlast a group above turning non-interactable, so both are checked before
    // shrinking.
    if (auto* rt = GetComponent<RectTransform>())
        rt->SetDisplayScale(_pressed && interactable ? _pressScale : 1.0f);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    _pressed = true;
    ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
    // Clears even when not interactable, so a press cannot stick.
    _pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        _onClick.Invoke();
}

void Button::OnDisable() {
    _pressed = false;
    ApplyLook();
}

} // namespace engine
