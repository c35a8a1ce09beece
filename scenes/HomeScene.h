#pragma once
// Builds the scene "Home": the painted backdrop, the home screen (title
// art, play and settings buttons), the shop and farm screens, the footer's
// three tabs, the settings panel with its reset question, and the dimming
// background behind an open panel.
//
//   HomeScene::Register();   // once, at start-up
namespace Clutchbound::Home {
class HomeUIManager;
}

namespace Clutchbound::General {

class HomeScene {
public:
    static Home::HomeUIManager* Build();
    static void Register();
};

} // namespace Clutchbound::General
