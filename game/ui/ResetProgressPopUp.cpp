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

} // namespace Clutchbound::Home
