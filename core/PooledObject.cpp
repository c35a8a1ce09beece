/*
 * Cuts a full class name down to the text after its last colon or dot.
 */
#include "core/PooledObject.h"

namespace Brindlecap::BCObjectPooler {

std::string PooledObject::ShortName(const std::string& fullName) {
    std::size_t colon = fullName.rfind(':');
    std::size_t dot = fullName.rfind('.');
    std::size_t cut = std::string::npos;
    if (colon != std::string::npos)
        cut = colon;
    // The later separator wins: "A::B.C" gives "C".
    if (dot != std::string::npos && (cut == std::string::npos || dot > cut))
        cut = dot;
    return cut == std::string::npos ? fullName : fullName.substr(cut + 1);
}

} // namespace Brindlecap::BCObjectPooler
