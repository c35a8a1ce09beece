#pragma once
#include <string>

namespace Brindlecap::BCHelpers::Extensions {

class StringExtensions {
public:
    // A space before each capital A-Z that does not begin a word:
    // "MinionHealth" -> "Minion Health", "HP" -> "H P".
    static std::string AddSpacesToCamelCase(const std::string& self);
};

} // namespace Brindlecap::BCHelpers::Extensions
