#pragma once
#include <string>

namespace Brindlecap::BCHelpers::Extensions {

class IntegerExtensions {
public:
    static constexpr bool ToBool(int self) { return self != 0; }
    // A short text for counters: 999, 1.23k, 12.3k, 123k, 1m. Negative values and
    // values above 999999999 are written in full. The separator is always '.'.
    static std::string ToMinimalString(int self);
};

} // namespace Brindlecap::BCHelpers::Extensions
