#include "SpawnArea.h"

#include "engine/base/Random.h"
#include "engine/scene/Transform.h"

namespace Clutchbound::Gameplay {

engine::Vector3 SpawnArea::GetRandomPoint() const {
    const engine::Vector3 at = GetTransform().Position();
    // The order of the draws is part of what a seed deals: x first.
    float x = engine::Random::Range(-_area.x / 2, _area.x / 2) + _offset.x + at.x;
    float y = engine::Random::Range(-_area.y / 2, _area.y / 2) + _offset.y + at.y;
    return {x, y, at.z};
}

} // namespace Clutchbound::Gameplay
