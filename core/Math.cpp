#include "core/Math.h"

#include "engine/base/Random.h"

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

} // namespace Brindlecap::BCHelpers::Methods
