#pragma once
// A rectangle on the stage from which spawn points are drawn: centred at the
// object's position plus offset, area wide and high.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace Clutchbound::Gameplay {

class SpawnArea : public engine::Component {
public:
    engine::Vector2 offset() const { return _offset; }
    void SetOffset(engine::Vector2 offset) { _offset = offset; }
    engine::Vector2 area() const { return _area; }
    void SetArea(engine::Vector2 area) { _area = area; }

    // x then y, each uniform over the rectangle with both edges possible;
    // z is the object's own.
    engine::Vector3 GetRandomPoint() const;

private:
    engine::Vector2 _offset{0, 0};
    engine::Vector2 _area{1, 1};
};

} // namespace Clutchbound::Gameplay
