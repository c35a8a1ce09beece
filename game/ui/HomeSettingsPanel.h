#pragma once
// The home scene's settings: music and vibration switches, the privacy
// screen, and "Reset progress", asked first; a yes deletes the player's
// record, a no keeps it. A plain panel: it needs no game-scene manager.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelController.h"

namespace Clutchbound::Home {

class ResetProgressPopUp;

class HomeSettingsPanel : public Gameplay::PanelController {
public:
    struct Controls {
        engine::Button* music = nullptr;
        engine::Text* musicLabel = nullptr;
        engine::Button* vibration = nullptr;
        engine::Text* vibrationLabel = nullptr;
        engine::Button* privacy = nullptr;
        engine::Button* reset = nullptr;
        engine::Button* close = nullptr;
    };
    void SetControls(const Controls& controls, ResetProgressPopUp* askReset);

    void OpenPanel() override;
    void ToggleMusic();
    void ToggleVibration();
    // Asks, then deletes the record on a yes. Started on the panel.
    engine::Routine ResetProgress();

protected:
    void Awake() override;

private:
    void ShowSwitches();

    engine::Ref<engine::Button> _music, _vibration, _privacy, _reset, _close;
    engine::Ref<engine::Text> _musicLabel, _vibrationLabel;
    engine::Ref<ResetProgressPopUp> _askReset;
};

} // namespace Clutchbound::Home
