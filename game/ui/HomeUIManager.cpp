/*
 * Switches the home screens and turns a tap on the dimming background into closing the active
 * panel. Start adds the tap listener and remembers which button got it, so that OnDestroy removes
 * it from that button even if ExitBackground was set to another since. The base ClosePanel hides
 * the background and clears ActivePanel itself, so neither is done here.
 */
#include "game/ui/HomeUIManager.h"

#include "engine/services/Analytics.h"
#include "engine/ui/PrivacyScreen.h"
#include "game/ui/PanelController.h"

namespace Clutchbound::Home {

void HomeUIManager::Show(const engine::Ref<engine::GameObject>& screen) {
    // After OpenShop the shop compares equal and is activated while the other two are deactivated;
    // a screen that was not set is skipped.
    for (const auto* each : {&shopScreen, &homeScreen, &farmScreen})
        if (engine::GameObject* go = each->Get())
            go->SetActive(*each == screen);
}

void HomeUIManager::ShowExitBackground() {
    if (engine::Button* background = ExitBackground.Get())
        background->GetGameObject().SetActive(true);
}

void HomeUIManager::HideExitBackground() {
    if (engine::Button* background = ExitBackground.Get())
        background->GetGameObject().SetActive(false);
}

void HomeUIManager::CloseActivePanel() {
    if (Gameplay::PanelController* panel = ActivePanel.Get())
        panel->ClosePanel();
}

void HomeUIManager::Start() {
    // A player whose privacy choice was lost is asked again, once.
    if (engine::Analytics::TakeLostChoice() && !engine::PrivacyScreen::IsOpen())
        engine::PrivacyScreen::Open();
    engine::Button* background = ExitBackground.Get();
    if (!background)
        return;
    _wiredBackground = background;
    engine::Ref<HomeUIManager> self(this);
    _backgroundListener = background->OnClick().Add([self] {
        if (HomeUIManager* manager = self.Get())
            manager->CloseActivePanel();
    });
}

void HomeUIManager::OnDestroy() {
    if (engine::Button* background = _wiredBackground.Get())
        background->OnClick().Remove(_backgroundListener);
}

} // namespace Clutchbound::Home
