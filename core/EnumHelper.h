#pragma once
// Listing and picking the values of an enumeration. C++ cannot list an enum's
// values by itself, so each enum that is listed specialises EnumValues:
//     template <> struct Brindlecap::BCHelpers::Methods::EnumValues<Faction> {
//         static constexpr std::array values{Faction::Player, Faction::Enemy};
//     };
#include "core/ListExtensions.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Brindlecap::BCHelpers::Methods {

template <typename T> struct EnumValues;

class EnumHelper {
public:
    // Every value, ordered by its underlying value read as unsigned, so negative
    // values come after all the others (Player = 1 before Enemy = -1).
    template <typename T> static std::vector<T> GetValues() {
        static_assert(std::is_enum_v<T>, "GetValues lists enumerations");
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<T>>;
        const auto& listed = EnumValues<T>::values;
        std::vector<T> values(listed.begin(), listed.end());
        std::stable_sort(values.begin(), values.end(), [](T a, T b) {
            return static_cast<Unsigned>(static_cast<std::underlying_type_t<T>>(a)) <
                   static_cast<Unsigned>(static_cast<std::underlying_type_t<T>>(b));
        });
        return values;
    }

    template <typename T, typename Condition> static T PickRandom(Condition condition) {
        return Extensions::ListExtensions::PickRandom(GetValues<T>(), condition);
    }
};

} // namespace Brindlecap::BCHelpers::Methods
