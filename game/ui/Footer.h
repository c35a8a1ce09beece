/*
 * Declares a component that keeps references to three buttons and the ids of the click listeners
 * it puts on them.
 */
#pragma once
// The home scene's three tabs: shop, home and farm.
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

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> farmButton;
    engine::Event<>::Id _listeners[3] = {0, 0, 0};
};

} // namespace Clutchbound::Home
