#pragma once
// Builds the game scene's screen-space UI on the 1080 x 1920 reference
// canvas: the top bar in the safe area (coin counter, upgrade and pause
// buttons), the wave banner, the egg-level bar, the dimmed background and the
// four panels, and the game UI manager that ties them together.
namespace Clutchbound::Gameplay {
class GameUIManager;
class Combo;
struct CurrencyInfoLayout;
} // namespace Clutchbound::Gameplay

namespace Clutchbound::General {

class GameScreen {
public:
    struct Parts {
        Gameplay::GameUIManager* UI = nullptr;
        Gameplay::Combo* Combo = nullptr;
    };
    static Parts Build(const Gameplay::CurrencyInfoLayout& coinCounter);

    // Canvas sizes the layout keeps to: buttons at least this tall.
    static constexpr float kMinTouchTarget = 140;
};

} // namespace Clutchbound::General
