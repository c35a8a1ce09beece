/*
 * Reads the three upgrade ratios from a record, passing each through one check that reports a
 * negative value under its own key.
 */
#include "game/progress/UpgradeConfig.h"

#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

namespace {
float Ratio(engine::RecordReader& r, const char* key) {
    const float value = r.Required<float>(key);
    // Zero passes: such an upgrade adds nothing.
    if (value < 0)
        r.FailAt(key, "must not be negative");
    return value;
}
} // namespace

void UpgradeConfig::Read(engine::RecordReader& r) {
    RefreshRateUpgradeRatio = Ratio(r, "RefreshRateUpgradeRatio");
    HealthUpgradeRatio = Ratio(r, "HealthUpgradeRatio");
    DamageUpgradeRatio = Ratio(r, "DamageUpgradeRatio");
}

} // namespace Clutchbound::Gameplay
