#pragma once
// The designers' upgrade ratios: the rate one upgrade adds (0.1 is +10 %).
//
//   assets/data/progress/upgrades.json:
//   { "RefreshRateUpgradeRatio": 0.1, "HealthUpgradeRatio": 0.1, "DamageUpgradeRatio": 0.1 }
namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

struct UpgradeConfig {
    float RefreshRateUpgradeRatio = 0;
    // Both health rates, the allies' and the king's.
    float HealthUpgradeRatio = 0;
    // Both damage rates.
    float DamageUpgradeRatio = 0;

    // Negative ratios are refused: an upgrade must never weaken.
    void Read(engine::RecordReader& r);
};

} // namespace Clutchbound::Gameplay
