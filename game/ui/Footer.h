#pragma once
// The home scene's three tabs: shop, home and farm. Each tab is a whole
// third of the bar (a tap anywhere on it counts, and all of it dims and
// shrinks while pressed); the open screen's tab stands lit.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Clutchbound::Home {

class Footer : public engine::Component {
public:
    // Call before Start, which reads the buttons once; one set later gets no listener.
    void SetButtons(engine::Button* shop, engine::Button* home, engine::Button* farm) {
        shopButton = shop;
        homeButton = home;
        farmButton = farm;
    }

    void OpenShop();
    void OpenHome();
    void OpenFarm();

    enum class Tab { Shop = 0, Home = 1, Farm = 2 };
    Tab ActiveTab() const { return _active; }
    // The tab's plate: lit for the open screen, clear for the others.
    static inline const engine::Color kLit{1, 1, 1, 0.24f};
    static inline const engine::Color kUnlit{1, 1, 1, 0};
    static inline const engine::Color kPressed{1, 1, 1, 0.4f};

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(Tab tab);

    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> farmButton;
    engine::Event<>::Id _listeners[3] = {0, 0, 0};
    Tab _active = Tab::Home; // the scene opens on the home screen
};

} // namespace Clutchbound::Home
