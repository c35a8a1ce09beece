#pragma once
#include <algorithm>
#include <iterator>

namespace Brindlecap::BCHelpers::Extensions {

class ArrayExtensions {
public:
    // Sets every element of array (a std::array, a vector or a built-in array) to fill.
    template <typename Array, typename T> static void FillWith(Array& array, const T& fill) {
        std::fill(std::begin(array), std::end(array), fill);
    }
};

} // namespace Brindlecap::BCHelpers::Extensions
