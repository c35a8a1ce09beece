#pragma once
// A button whose label follows its enabled state: setting Interactable
// colours buttonText with the button's normal or disabled colour.
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Brindlecap::BCHelpers::Component::UI::BCButton {

class BCButton : public engine::Button {
public:
    engine::Text* ButtonText() const { return buttonText.Get(); }
    void SetButtonText(engine::Text* text) { buttonText = text; }

    bool Interactable() const { return engine::Button::Interactable(); }
    void SetInteractable(bool interactable);

private:
    engine::Ref<engine::Text> buttonText;
};

} // namespace Brindlecap::BCHelpers::Component::UI::BCButton
