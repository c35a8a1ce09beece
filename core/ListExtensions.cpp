/*
 * Folds from the first element, so {12, 18, 8} goes 12, 6, 2 and a single element comes back
 * unchanged.
 */
#include "core/ListExtensions.h"

#include "core/Math.h"

namespace Brindlecap::BCHelpers::Extensions {

int ListExtensions::CalculateGCD(const std::vector<int>& numbers) {
    if (numbers.empty())
        return 1;
    int gcd = numbers.front();
    for (std::size_t i = 1; i < numbers.size(); ++i)
        gcd = Methods::Math::GCD(gcd, numbers[i]);
    return gcd;
}

} // namespace Brindlecap::BCHelpers::Extensions
