#include "game/ui/ShopScreen.h"

#include "data/LocalDataManager.h"
#include "game/progress/UpgradeManager.h"

namespace Clutchbound::Home {

namespace {
using Gameplay::UpgradeManager;

int Owned(const Brindlecap::BCLocalDataManager::UserData* record, int type) {
    if (!record || !record->UpgradeData())
        return 0;
    const auto& u = *record->UpgradeData();
    switch (static_cast<UpgradeManager::UpgradeType>(type)) {
    case UpgradeManager::UpgradeType::RefreshRate:
        return u.RefreshRateUpgradeAmount();
    case UpgradeManager::UpgradeType::MinionHealth:
        return u.MinionHealthUpgradeAmount();
    case UpgradeManager::UpgradeType::MinionDamage:
        return u.MinionDamageUpgradeAmount();
    case UpgradeManager::UpgradeType::PlayerHealth:
        return u.PlayerHealthUpgradeAmount();
    case UpgradeManager::UpgradeType::PlayerDamage:
        return u.PlayerDamageUpgradeAmount();
    }
    return 0;
}
} // namespace

const char* ShopScreen::UpgradeName(int type) {
    static const char* names[kUpgradeCount] = {"Faster refill", "Ally health", "Ally damage", "King health",
                                               "King damage"};
    return type >= 0 && type < kUpgradeCount ? names[type] : "";
}

void ShopScreen::SetLines(const std::array<engine::Text*, kUpgradeCount>& lines) {
    for (int i = 0; i < kUpgradeCount; ++i)
        _lines[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i)];
}

std::string ShopScreen::LineText(int type) const {
    auto* data = Brindlecap::BCLocalDataManager::LocalDataManager::Instance();
    const auto* record = data ? data->UserData() : nullptr;
    std::string line = std::string(UpgradeName(type)) + "  x" + std::to_string(Owned(record, type));
    // The price comes from the upgrade rules; none known, none shown.
    if (UpgradeManager* upgrades = UpgradeManager::Instance())
        if (int cost = upgrades->GetUpgradeCost(static_cast<UpgradeManager::UpgradeType>(type)); cost > 0)
            line += "   next: " + std::to_string(cost);
    return line;
}

void ShopScreen::Refresh() {
    for (int i = 0; i < kUpgradeCount; ++i)
        if (engine::Text* text = _lines[static_cast<std::size_t>(i)].Get())
            text->SetText(LineText(i));
    auto* data = Brindlecap::BCLocalDataManager::LocalDataManager::Instance();
    if (engine::Text* coins = _coins.Get())
        coins->SetText(data && data->UserData() ? std::to_string(data->UserData()->Coins()) + " coins" : "");
}

} // namespace Clutchbound::Home
