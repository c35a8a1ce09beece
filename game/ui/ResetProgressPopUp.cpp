/*
 * Ties the buttons to the pop-up's answers once, in Awake, and holds the back key from OnShow
 * until OnHide.
 */
#include "game/ui/ResetProgressPopUp.h"

namespace Clutchbound::Home {

void ResetProgressPopUp::Awake() {
    // The buttons live under the pop-up and die with it: no removal needed.
    if (engine::Button* yes = _yes.Get())
        yes->OnClick().Add([this] { Answer(true); });
    if (engine::Button* no = _no.Get())
        no->OnClick().Add([this] { Answer(false); });
    if (engine::Button* background = _background.Get())
        background->OnClick().Add([this] { Cancel(); });
}

void ResetProgressPopUp::OnShow() {
    engine::Ref<ResetProgressPopUp> self(this);
    // The handler keeps a Ref and tests it at each press, and it returns false once the pop-up is
    // gone or no longer asking.
    _backKey.Take([self] {
        ResetProgressPopUp* popUp = self.Get();
        if (!popUp || !popUp->IsAsking())
            return false;
        popUp->Answer(false);
        return true;
    });
}

void ResetProgressPopUp::OnHide() {
    _backKey.Release();
}

} // namespace Clutchbound::Home
