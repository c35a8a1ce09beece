/*
 * Passes the flag to the base button first, then recolours the label to match, if one is set.
 */
#include "core/BCButton.h"

#include "engine/ui/Text.h"

namespace Brindlecap::BCHelpers::Component::UI::BCButton {

void BCButton::SetInteractable(bool interactable) {
    engine::Button::SetInteractable(interactable);
    if (engine::Text* text = buttonText.Get())
        text->SetColor(interactable ? NormalColor() : DisabledColor());
}

} // namespace Brindlecap::BCHelpers::Component::UI::BCButton
