/*
 * One routine carries each question from showing to hiding; Answer and Cancel only set flags,
 * which its wait tests.
 */
#include "core/BaseAskPopUp.h"

#include "engine/scene/GameObject.h"

namespace Brindlecap::BCHelpers::Base::UI::PopUp {

engine::Routine BaseAskPopUp::Ask(BoolRef& boolRef) {
    engine::Ref<BaseAskPopUp> self(this);
    // 1.
    _answered = false;
    _canceled = false;
    ++_asking;
    // 2.
    GetGameObject().SetActive(true);
    OnShow();
    // 3. A pop-up destroyed meanwhile counts as cancelled.
    co_await engine::WaitUntil{[self] { return !self || self->_answered || self->_canceled; }};
    // The members are gone with the pop-up, so only the caller's holder is touched here.
    if (!self) {
        boolRef.value = false;
        co_return;
    }
    --_asking;
    // 4.
    GetGameObject().SetActive(false);
    OnHide();
    // 5.
    boolRef.value = !_canceled ? _result : false;
}

} // namespace Brindlecap::BCHelpers::Base::UI::PopUp
