#pragma once
// "Reset progress?" asked before the player's record is deleted: its Yes
// and No buttons answer, its background cancels (as No), and so does the
// back key (Escape) while it asks.
#include "core/BaseAskPopUp.h"
#include "engine/ui/Button.h"
#include "game/ui/BackKeyHold.h"

namespace Clutchbound::Home {

class ResetProgressPopUp : public Brindlecap::BCHelpers::Base::UI::PopUp::BaseAskPopUp {
public:
    void SetButtons(engine::Button* yes, engine::Button* no, engine::Button* background) {
        _yes = yes;
        _no = no;
        _background = background;
    }

protected:
    void Awake() override;
    void OnShow() override;
    void OnHide() override;

private:
    Gameplay::BackKeyHold _backKey;
    engine::Ref<engine::Button> _yes, _no, _background;
};

} // namespace Clutchbound::Home
