/*
 * Turns taps on the three tab buttons into screen changes: each Open method lights its own tab
 * through Show, then asks the HomeUIManager, if there is one, to switch screens. Start wires the
 * buttons and OnDestroy unwires them by the ids kept in _listeners. The button arrays follow the
 * order of the Tab values, so one index picks the tab, its button, its action and its listener; a
 * change to one order must be made in all.
 */
#include "game/ui/Footer.h"

#include "engine/audio/SoundManager.h"
#include "game/ui/HomeUIManager.h"

namespace Clutchbound::Home {

void Footer::OpenShop() {
    Show(Tab::Shop);
    if (HomeUIManager* ui = HomeUIManager::Instance())
        ui->OpenShop();
}

void Footer::OpenHome() {
    Show(Tab::Home);
    if (HomeUIManager* ui = HomeUIManager::Instance())
        ui->OpenHome();
}

void Footer::OpenFarm() {
    Show(Tab::Farm);
    if (HomeUIManager* ui = HomeUIManager::Instance())
        ui->OpenFarm();
}

void Footer::Show(Tab tab) {
    _active = tab;
    const engine::Ref<engine::Button> buttons[3] = {shopButton, homeButton, farmButton};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* button = buttons[i].Get()) {
            // With Tab::Farm (2), buttons[2] gets kLit while 0 and 1 get kUnlit.
            button->SetNormalColor(static_cast<int>(tab) == i ? kLit : kUnlit);
            button->SetPressedColor(kPressed);
        }
}

void Footer::Start() {
    Show(_active);
    engine::Ref<Footer> self(this);
    const engine::Ref<engine::Button> buttons[3] = {shopButton, homeButton, farmButton};
    void (Footer::*actions[3])() = {&Footer::OpenShop, &Footer::OpenHome, &Footer::OpenFarm};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* button = buttons[i].Get())
            _listeners[i] = button->OnClick().Add([self, action = actions[i]] {
                engine::SoundManager::Play("ui_click", 1, engine::SoundTrack::UI);
                if (Footer* footer = self.Get())
                    (footer->*action)();
            });
}

void Footer::OnDestroy() {
    const engine::Ref<engine::Button> buttons[3] = {shopButton, homeButton, farmButton};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* button = buttons[i].Get())
            button->OnClick().Remove(_listeners[i]);
}

} // namespace Clutchbound::Home
