#include "game/progress/CurrencyManager.h"

namespace Clutchbound::Gameplay {

CurrencyManager::CurrencyManager() {
    // The record sits below the game and cannot name this class; it reaches
    // the live hub through this finder.
    CoinEventHub::SetFinder([]() -> CoinEventHub* { return Instance(); });
}

} // namespace Clutchbound::Gameplay
