#pragma once
// The base of every pop-up panel: opening shows it and lets it grow from
// nothing with a small overshoot, on unscaled time so that it animates
// while a panel holds the game's time at 0; closing hides it at once and
// takes the dimmed background away. While open, the panel holds the back
// key (Escape, a phone's back button): the key goes to the newest open panel
// first, which closes by default.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/ui/BackKeyHold.h"

namespace Clutchbound::Gameplay {

class PanelController : public engine::Component {
public:
    virtual void OpenPanel();
    virtual void ClosePanel();

    static constexpr float kOpenSeconds = 0.5f;

protected:
    // The time scale a pausing panel sets: 0 while open, 1 after.
    static void SetTimeScale(float scale);
    // The back key reached this open panel; answers whether it took it.
    virtual bool OnBackKey();
    void OnDisable() override;

private:
    BackKeyHold _backKey;
};

} // namespace Clutchbound::Gameplay
