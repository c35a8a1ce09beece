/*
 * Wires the panel's buttons to their handlers and keeps the two switch labels in step with the
 * sound and haptics settings. SetControls fills the references that Awake reads, so it has to run
 * first: Awake adds listeners only to buttons already set. The toggles change engine-wide state,
 * not a copy in the panel, and ShowSwitches reads that state afresh after a toggle and at each
 * opening. The reset runs as a routine, since it must wait for the pop-up's answer.
 */
#include "game/ui/HomeSettingsPanel.h"

#include "core/BoolRef.h"
#include "data/LocalDataManager.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/ui/PrivacyScreen.h"
#include "game/ui/ResetProgressPopUp.h"
#include "game/ui/SettingsManager.h"

namespace Clutchbound::Home {

void HomeSettingsPanel::SetControls(const Controls& c, ResetProgressPopUp* askReset) {
    _music = c.music;
    _musicLabel = c.musicLabel;
    _vibration = c.vibration;
    _vibrationLabel = c.vibrationLabel;
    _privacy = c.privacy;
    _reset = c.reset;
    _close = c.close;
    _askReset = askReset;
}

void HomeSettingsPanel::Awake() {
    // The controls live under the panel and die with it: no removal needed.
    auto click = [] { engine::SoundManager::Play("ui_click", 1, engine::SoundTrack::UI); };
    if (engine::Button* b = _music.Get())
        b->OnClick().Add([this, click] {
            ToggleMusic();
            click();
        });
    if (engine::Button* b = _vibration.Get())
        b->OnClick().Add([this, click] {
            click();
            ToggleVibration();
        });
    if (engine::Button* b = _privacy.Get())
        b->OnClick().Add([click] {
            click();
            engine::PrivacyScreen::Open();
        });
    if (engine::Button* b = _reset.Get())
        b->OnClick().Add([this, click] {
            click();
            // A second tap while the pop-up is asking starts no second routine. With no pop-up set
            // the routine does start, and ends at its own null check without deleting anything.
            if (!_askReset || !_askReset->IsAsking())
                StartRoutine(ResetProgress());
        });
    if (engine::Button* b = _close.Get())
        b->OnClick().Add([this, click] {
            click();
            ClosePanel();
        });
    ShowSwitches();
}

void HomeSettingsPanel::OpenPanel() {
    PanelController::OpenPanel();
    // The pause screen works the same music switch, so the labels written in Awake may be out of
    // date by now.
    ShowSwitches();
}

void HomeSettingsPanel::ToggleMusic() {
    // The same switch as the pause screen's: its events, and saved at once.
    Gameplay::SettingsManager::SetMusic();
    ShowSwitches();
}

void HomeSettingsPanel::ToggleVibration() {
    engine::Haptics::SetEnabled(!engine::Haptics::IsEnabled());
    // Tested after the flip, so only switching vibration on gives a pulse.
    if (engine::Haptics::IsEnabled())
        engine::Haptics::Play(engine::HapticPreset::LightImpact); // felt at once
    ShowSwitches();
}

engine::Routine HomeSettingsPanel::ResetProgress() {
    ResetProgressPopUp* ask = _askReset.Get();
    if (!ask)
        co_return;
    // The answer comes back through this local, which lives in the routine's frame and so lasts
    // across the wait; it is read only once Ask has finished.
    Brindlecap::BCHelpers::BoolRef sure;
    co_await ask->Ask(sure);
    if (!sure.value)
        co_return;
    using Brindlecap::BCLocalDataManager::LocalDataManager;
    LocalDataManager::DeleteDatabase();
    // The persistent manager still holds the old record in memory, and its
    // next save would write the old progress back: it starts a fresh one.
    if (LocalDataManager* data = LocalDataManager::Instance(); data && data->UserData())
        data->Overwrite(Brindlecap::BCLocalDataManager::UserData(data->Version()));
    engine::Log::Info("Progress reset: the player's record was deleted");
}

void HomeSettingsPanel::ShowSwitches() {
    // The two tests run in opposite senses: muted reads as "off", enabled as "on".
    if (engine::Text* label = _musicLabel.Get())
        label->SetText(engine::SoundManager::IsMuted() ? "Music: off" : "Music: on");
    if (engine::Text* label = _vibrationLabel.Get())
        label->SetText(engine::Haptics::IsEnabled() ? "Vibration: on" : "Vibration: off");
}

} // namespace Clutchbound::Home
