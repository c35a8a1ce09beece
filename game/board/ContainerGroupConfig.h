#pragma once
// The authored record of one container group: its nest template, layout,
// grab point, the luck weights of the three egg kinds and the refill delay.
#include "engine/base/Vector.h"
#include "game/board/SizedTemplate.h"

#include <string>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

class ElementType;

struct ContainerGroupConfig {
    // The nest template with its size; the scene builder resolves it from
    // SortContainerName.
    SizedTemplate SortContainer;
    std::string SortContainerName;
    engine::Vector2 Padding;
    engine::Vector2 Margin;
    engine::Vector2 PointerPosition;
    float WeakElementLuckWeight = 1;
    float NormalElementLuckWeight = 1;
    float StrongElementLuckWeight = 1;
    int RefreshCooldown = 3;

    // One weighted draw among the three kinds.
    const ElementType* PickElement(const ElementType* weak, const ElementType* normal,
                                   const ElementType* strong) const;
    // The same draw for a given uniform value in [0, 1].
    const ElementType* PickElementAt(float value, const ElementType* weak, const ElementType* normal,
                                     const ElementType* strong) const;

    void Read(engine::RecordReader& r);
};

// The number of eggs of a fresh random nest for a uniform value in [0, 1]:
// 1, 2 or 3 with chances 20 %, 70 % and 10 %.
int FreshNestEggCount(float value);

// The record of the area the groups sit in.
struct ContainerGroupAreaConfig {
    // The screen point, as fractions of width and height, of the area.
    engine::Vector2 ScreenPositionRatio{0.5f, 0.1f};

    void Read(engine::RecordReader& r);
};

} // namespace Clutchbound::Gameplay
