/*
 * Small arithmetic helpers that keep no state; the saturating sum and difference both pass through
 * SaturatedInt for their limits.
 */
#include "core/Math.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Brindlecap::BCHelpers::Methods {

int Math::GCD(int a, int b) {
    // A smaller first argument just costs one extra pass: (12, 18) goes to (18, 12), (12, 6), (6,
    // 0) and gives 6.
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
    // At t = 1/12 the sine peaks at 1 and the fade leaves about 0.92.
    return std::sin(t * 6 * 3.14159265f) * (1 - t);
}

int Math::SaturatedInt(double value) {
    if (std::isnan(value))
        return 0;
    // Both range tests must precede the cast, which then drops the fraction toward zero.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Math::SaturatedAdd(int a, int b) {
    // The 64-bit sum cannot overflow, and a double holds it exactly.
    return SaturatedInt(static_cast<double>(int64_t{a} + int64_t{b}));
}

int Math::SaturatedSubtract(int a, int b) {
    return SaturatedInt(static_cast<double>(int64_t{a} - int64_t{b}));
}

} // namespace Brindlecap::BCHelpers::Methods
