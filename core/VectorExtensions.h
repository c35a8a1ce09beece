#pragma once
// Helpers on the engine's vectors. A Vector2Int or Vector2 often holds a range
// (x to y): PickRandom, IsInRange and Lerp read it that way.
#include "engine/base/Vector.h"

#include <optional>

namespace Brindlecap::BCHelpers::Extensions {

class VectorExtensions {
public:
    static engine::Vector2 ToXZ(engine::Vector3 vector) { return {vector.x, vector.z}; }
    static engine::Vector2 ToXY(engine::Vector3 vector) { return {vector.x, vector.y}; }

    static float Min(engine::Vector2 self) { return self.x < self.y ? self.x : self.y; }
    static int Min(engine::Vector2Int self) { return self.x < self.y ? self.x : self.y; }

    // A copy with each given component replaced.
    static engine::Vector3 Clone(engine::Vector3 self, std::optional<float> x = {},
                                 std::optional<float> y = {}, std::optional<float> z = {}) {
        return {x.value_or(self.x), y.value_or(self.y), z.value_or(self.z)};
    }
    static engine::Vector2 Clone(engine::Vector2 self, std::optional<float> x = {},
                                 std::optional<float> y = {}) {
        return {x.value_or(self.x), y.value_or(self.y)};
    }

    // A uniform random int from x up to y; y itself only when includeY.
    static int PickRandom(engine::Vector2Int self, bool includeY);

    // min(x, y) <= i <= max(x, y).
    static bool IsInRange(engine::Vector2Int self, int i);
    static bool IsInRange(engine::Vector2 self, float i);

    // x + (y - x) * t, with t clamped to [0, 1].
    static float Lerp(engine::Vector2 self, float t);
    static float Lerp(engine::Vector2Int self, float t);
};

} // namespace Brindlecap::BCHelpers::Extensions
