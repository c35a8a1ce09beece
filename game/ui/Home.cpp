/*
 * Connects the home screen's two buttons to loading the game scene and opening the settings panel.
 * Start adds the listeners and keeps their ids, which OnDestroy needs to take them off the buttons
 * that still exist.
 */
#include "game/ui/Home.h"

#include "engine/audio/SoundManager.h"
#include "engine/scene/SceneLoader.h"
#include "game/ui/HomeUIManager.h"
#include "game/ui/PanelController.h"

namespace Clutchbound::Home {

void Home::Play() {
    // Through the loading screen, with the same fades as a restart.
    engine::SceneLoader::Load("Game");
}

void Home::OpenSettings() {
    HomeUIManager* ui = HomeUIManager::Instance();
    // Both are checked before the background is shown; otherwise the screen would dim with no
    // panel opened over it.
    if (!ui || !ui->SettingsPanel)
        return;
    ui->ShowExitBackground();
    ui->SettingsPanel->OpenPanel();
}

void Home::Start() {
    engine::Ref<Home> self(this);
    auto click = [] { engine::SoundManager::Play("ui_click", 1, engine::SoundTrack::UI); };
    if (engine::Button* play = playButton.Get())
        _playListener = play->OnClick().Add([self, click] {
            click();
            // The listener reaches the component through a Ref, so a press does nothing more when
            // Get returns null.
            if (Home* home = self.Get())
                home->Play();
        });
    if (engine::Button* settings = settingsButton.Get())
        _settingsListener = settings->OnClick().Add([self, click] {
            click();
            if (Home* home = self.Get())
                home->OpenSettings();
        });
}

void Home::OnDestroy() {
    if (engine::Button* play = playButton.Get())
        play->OnClick().Remove(_playListener);
    if (engine::Button* settings = settingsButton.Get())
        settings->OnClick().Remove(_settingsListener);
}

} // namespace Clutchbound::Home
