#include "core/Math.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace Brindlecap::BCHelpers::Methods {

int Math::GCD(int a, int b) {
    while (b != 0) {
        // INT_MIN % -1 overflows in C++; the remainder is 0 in every case.
        int remainder = b == -1 ? 0 : a % b;
        a = b;
        b = remainder;
    }
    return a;
}

float Math::RandomPercentage() {
    return engine::Random::Value();
}

float Math::Shake(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return std::sin(t * 6 * 3.14159265f) * (1 - t);
}

} // namespace Brindlecap::BCHelpers::Methods
