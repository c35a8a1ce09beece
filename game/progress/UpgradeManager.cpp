#include "game/progress/UpgradeManager.h"

#include "engine/base/Log.h"

namespace Clutchbound::Gameplay {

namespace {
bool Known(UpgradeManager::UpgradeType upgrade) {
    const int value = static_cast<int>(upgrade);
    return value >= 0 && value <= static_cast<int>(UpgradeManager::UpgradeType::PlayerDamage);
}
} // namespace

float UpgradeManager::GetUpgradeValue(UpgradeType upgrade) const {
    if (!Known(upgrade)) {
        engine::Log::Error("Upgrade type not found");
        return -1;
    }
    return 0;
}

int UpgradeManager::GetUpgradeCost(UpgradeType upgrade) const {
    if (!Known(upgrade)) {
        engine::Log::Error("Upgrade type not found");
        return -1;
    }
    return 1;
}

bool UpgradeManager::TryUpgrade(UpgradeType) {
    return false;
}

} // namespace Clutchbound::Gameplay
