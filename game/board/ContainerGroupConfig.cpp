/*
 * Reads and checks the authored group and area records, and makes the random choices for fresh
 * nests. Each choice maps a uniform value to a band, and PickElementAt and FreshNestEggCount take
 * that value as an argument, so a given value has a fixed result.
 */
#include "game/board/ContainerGroupConfig.h"

#include "engine/base/Random.h"
#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

const ElementType* ContainerGroupConfig::PickElement(const ElementType* weak, const ElementType* normal,
                                                     const ElementType* strong) const {
    return PickElementAt(engine::Random::Value(), weak, normal, strong);
}

const ElementType* ContainerGroupConfig::PickElementAt(float value, const ElementType* weak,
                                                       const ElementType* normal,
                                                       const ElementType* strong) const {
    // Scales the value to the weight total, so weights need not add up to 1. With weights 2, 1 and
    // 1, a value of 0.6 becomes 2.4, past the weak band (below 2) and inside the normal one (below
    // 3).
    float v = value * (WeakElementLuckWeight + NormalElementLuckWeight + StrongElementLuckWeight);
    if (v < WeakElementLuckWeight)
        return weak;
    if (v < WeakElementLuckWeight + NormalElementLuckWeight)
        return normal;
    // A draw of exactly 1 lands on the total, past every band: it belongs to
    // the last kind that has weight, so a kind weighted 0 is never drawn.
    if (StrongElementLuckWeight > 0)
        return strong;
    return NormalElementLuckWeight > 0 ? normal : weak;
}

void ContainerGroupConfig::Read(engine::RecordReader& r) {
    SortContainerName = r.Required<engine::RecordName>("SortContainer").value;
    Padding = r.Optional("Padding", engine::Vector2{});
    Margin = r.Optional("Margin", engine::Vector2{});
    PointerPosition = r.Optional("PointerPosition", engine::Vector2{});
    WeakElementLuckWeight = r.Required<float>("WeakElementLuckWeight");
    NormalElementLuckWeight = r.Required<float>("NormalElementLuckWeight");
    StrongElementLuckWeight = r.Required<float>("StrongElementLuckWeight");
    // Checked one by one, as a positive sum could hide a negative weight.
    if (WeakElementLuckWeight < 0 || NormalElementLuckWeight < 0 || StrongElementLuckWeight < 0)
        r.Fail("luck weights must not be negative");
    if (WeakElementLuckWeight + NormalElementLuckWeight + StrongElementLuckWeight <= 0)
        r.Fail("at least one luck weight must be positive");
    RefreshCooldown = r.Required<int>("RefreshCooldown");
    if (RefreshCooldown < 0)
        r.FailAt("RefreshCooldown", "must not be negative");
}

// Limits belong to the higher band: 0.2f gives 2 eggs, 0.9f gives 3, and so does 1.
int FreshNestEggCount(float value) {
    if (value < 0.2f)
        return 1;
    if (value < 0.9f)
        return 2;
    return 3;
}

void ContainerGroupAreaConfig::Read(engine::RecordReader& r) {
    ScreenPositionRatio = r.Required<engine::Vector2>("ScreenPositionRatio");
}

} // namespace Clutchbound::Gameplay
