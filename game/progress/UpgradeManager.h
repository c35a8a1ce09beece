#pragma once
// The scene's upgrades: the five rates that the groups, the allies and the
// king read, and their prices.
//
// Stand-in until the upgrade panel comes: every rate is 0 and nothing can be
// bought yet, so the readers already ask here and keep their code when the
// purchases arrive.
#include "core/Singleton.h"

namespace Clutchbound::Gameplay {

class UpgradeManager : public Brindlecap::BCHelpers::Base::Singleton<UpgradeManager> {
public:
    enum class UpgradeType {
        RefreshRate = 0,
        MinionHealth = 1,
        MinionDamage = 2,
        PlayerHealth = 3,
        PlayerDamage = 4
    };

    float RefreshRateReduceRate() const { return 0; }
    float MinionHealthBoostRate() const { return 0; }
    float MinionDamageBoostRate() const { return 0; }
    float PlayerHealthBoostRate() const { return 0; }
    float PlayerDamageBoostRate() const { return 0; }

    // The current rate of a kind; -1 with an error for a value outside the kinds.
    float GetUpgradeValue(UpgradeType upgrade) const;
    // The price of the next upgrade of a kind; -1 with an error outside the kinds.
    int GetUpgradeCost(UpgradeType upgrade) const;
    // Buys one upgrade if the player can pay; whether it did.
    bool TryUpgrade(UpgradeType upgrade);
};

} // namespace Clutchbound::Gameplay
