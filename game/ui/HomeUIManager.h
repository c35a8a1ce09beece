#pragma once
// The home scene's UI: three screens (shop, home, farm) of which exactly
// one shows, the settings panel, and the dimming background behind an open
// panel, whose tap closes the panel opened last.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/PanelController.h"

namespace Clutchbound::Home {

class HomeUIManager : public Brindlecap::BCHelpers::Base::Singleton<HomeUIManager> {
public:
    engine::Ref<Gameplay::PanelController> SettingsPanel;
    engine::Ref<engine::Button> ExitBackground;
    engine::Ref<Gameplay::PanelController> ActivePanel;

    void SetScreens(engine::GameObject* shop, engine::GameObject* home, engine::GameObject* farm) {
        shopScreen = shop;
        homeScreen = home;
        farmScreen = farm;
    }

    void OpenShop() { Show(shopScreen); }
    void OpenHome() { Show(homeScreen); }
    void OpenFarm() { Show(farmScreen); }
    void SetActivePanel(Gameplay::PanelController* whichPanel) { ActivePanel = whichPanel; }

    // The dimming background behind a panel about to open.
    void ShowExitBackground();
    void HideExitBackground();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(const engine::Ref<engine::GameObject>& screen);
    void CloseActivePanel();

    engine::Ref<engine::GameObject> shopScreen;
    engine::Ref<engine::GameObject> homeScreen;
    engine::Ref<engine::GameObject> farmScreen;
    engine::Ref<engine::Button> _wiredBackground;
    engine::Event<>::Id _backgroundListener = 0;
};

} // namespace Clutchbound::Home
