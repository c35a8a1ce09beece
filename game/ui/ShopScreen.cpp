/*
 * Builds the shop's lines from the saved upgrade counts and the upgrade config. A refresh, on
 * enable and on start, asks LineText for each row; that picks the row's type from kRows and lets
 * RowText format it. Texts and config set after a refresh show up only at the next one.
 */
#include "game/ui/ShopScreen.h"

#include "data/LocalDataManager.h"
#include "game/ui/GameUpgradeField.h"

namespace Clutchbound::Home {

namespace {
using Clutchbound::General::Data::Save::UpgradeData;
using Gameplay::UpgradeManager;

} // namespace

const char* ShopScreen::UpgradeName(UpgradeType type) {
    switch (type) {
    case UpgradeType::RefreshRate:
        return "Faster refill";
    case UpgradeType::MinionHealth:
    case UpgradeType::PlayerHealth:
        return "Health";
    case UpgradeType::MinionDamage:
    case UpgradeType::PlayerDamage:
        return "Damage";
    }
    return "";
}

std::string ShopScreen::RowText(const Gameplay::UpgradeConfig& config, const UpgradeData& counts,
                                UpgradeType type) {
    // The owned number is derived from the cost: a cost of 4 reads "owned 3, next costs 4". This
    // holds only while each purchase raises the price by exactly 1 from a first price of 1.
    const int cost = UpgradeManager::CostOf(counts, type);
    // Owned is what the price counts, so the two never disagree.
    return std::string(UpgradeName(type)) + "  " +
           Gameplay::GameUpgradeField::ValueLabel(UpgradeManager::RateOf(config, counts, type)) + "\nowned " +
           std::to_string(cost - 1) + ", next costs " + std::to_string(cost);
}

void ShopScreen::SetLines(const std::array<engine::Text*, kRowCount>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        _lines[i] = lines[i];
}

std::string ShopScreen::LineText(int row) const {
    if (row < 0 || row >= kRowCount)
        return {};
    return RowText(_config, UpgradeManager::SavedCounts(), kRows[static_cast<std::size_t>(row)]);
}

void ShopScreen::Refresh() {
    for (int i = 0; i < kRowCount; ++i)
        if (engine::Text* text = _lines[static_cast<std::size_t>(i)].Get())
            text->SetText(LineText(i));
    // Without a data manager or user data the coins text is emptied, so no old amount stays on
    // screen.
    auto* data = Brindlecap::BCLocalDataManager::LocalDataManager::Instance();
    if (engine::Text* coins = _coins.Get())
        coins->SetText(data && data->UserData() ? std::to_string(data->UserData()->Coins()) + " coins" : "");
}

} // namespace Clutchbound::Home
