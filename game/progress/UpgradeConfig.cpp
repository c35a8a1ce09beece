#include "game/progress/UpgradeConfig.h"

#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

namespace {
// A fraction added per upgrade (0.1 is +10 %). Ten times the value per
// upgrade is far past any design, and keeps rate x count a finite float for
// every count a record can hold.
constexpr float kMaxRatio = 10;

float Ratio(engine::RecordReader& r, const char* key) {
    const float value = r.Required<float>(key);
    if (value < 0)
        r.FailAt(key, "must not be negative");
    if (!(value <= kMaxRatio))
        r.FailAt(key, "must be at most 10");
    return value;
}
} // namespace

void UpgradeConfig::Read(engine::RecordReader& r) {
    RefreshRateUpgradeRatio = Ratio(r, "RefreshRateUpgradeRatio");
    HealthUpgradeRatio = Ratio(r, "HealthUpgradeRatio");
    DamageUpgradeRatio = Ratio(r, "DamageUpgradeRatio");
}

} // namespace Clutchbound::Gameplay
