/*
 * Reads a vector as a range of two ends. The range tests accept the ends in either order, while
 * Lerp runs from x to y as given.
 */
#include "core/VectorExtensions.h"

#include "engine/base/Random.h"

#include <algorithm>

namespace Brindlecap::BCHelpers::Extensions {

int VectorExtensions::PickRandom(engine::Vector2Int self, bool includeY) {
    // Range leaves out its upper end, so (1, 3) with includeY asks for 1 to 4 and can return 3.
    return engine::Random::Range(self.x, includeY ? self.y + 1 : self.y);
}

bool VectorExtensions::IsInRange(engine::Vector2Int self, int i) {
    return std::min(self.x, self.y) <= i && i <= std::max(self.x, self.y);
}

bool VectorExtensions::IsInRange(engine::Vector2 self, float i) {
    return std::min(self.x, self.y) <= i && i <= std::max(self.x, self.y);
}

float VectorExtensions::Lerp(engine::Vector2 self, float t) {
    return self.x + (self.y - self.x) * std::clamp(t, 0.0f, 1.0f);
}

float VectorExtensions::Lerp(engine::Vector2Int self, float t) {
    return Lerp(engine::Vector2(static_cast<float>(self.x), static_cast<float>(self.y)), t);
}

} // namespace Brindlecap::BCHelpers::Extensions
