/*
 * Turns a bool into 1 or 0, also in constant expressions.
 */
#pragma once

namespace Brindlecap::BCHelpers::Extensions {

class BoolExtensions {
public:
    static constexpr int ToInt(bool self) { return self ? 1 : 0; }
};

} // namespace Brindlecap::BCHelpers::Extensions
