/*
 * Splits camel-case names with one regex, built on the first call and reused by later ones.
 */
#include "core/StringExtensions.h"

#include <regex>

namespace Brindlecap::BCHelpers::Extensions {

std::string StringExtensions::AddSpacesToCamelCase(const std::string& self) {
    static const std::regex capitalInsideAWord(R"((\B[A-Z]))");
    return std::regex_replace(self, capitalInsideAWord, " $1");
}

} // namespace Brindlecap::BCHelpers::Extensions
