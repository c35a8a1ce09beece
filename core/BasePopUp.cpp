#include "core/BasePopUp.h"

#include "engine/scene/GameObject.h"

namespace Brindlecap::BCHelpers::Base::UI::PopUp {

engine::Routine BasePopUp::Show() {
    GetGameObject().SetActive(true);
    OnShow();
    co_await engine::NextFrame{};
}

void BasePopUp::Hide() {
    if (IsDestroying() || GetGameObject().IsDestroying())
        return;
    GetGameObject().SetActive(false);
}

engine::Routine BasePopUp::Wait() {
    // The routine may outlive the pop-up: it asks through a weak reference.
    engine::Ref<BasePopUp> self(this);
    while (self && !self->GetGameObject().IsDestroying() && self->GetGameObject().ActiveInHierarchy())
        co_await engine::NextFrame{};
}

} // namespace Brindlecap::BCHelpers::Base::UI::PopUp
