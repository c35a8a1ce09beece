#pragma once
// Names of an enum's values, as content records and log lines write them.
// Specialise beside the enum:
//   template <> struct engine::EnumNames<Faction> {
//       static constexpr std::pair<std::string_view, Faction> values[] = {
//           {"Player", Faction::Player}, {"Enemy", Faction::Enemy}};
//   };
// Content records then read the enum by name (see Content.h).
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

template <class E> struct EnumNames;

// The value's name, "?" for a value without one. The names are string
// literals, so the pointer stays valid and NUL-terminated.
template <class E> const char* EnumName(E value) {
    for (auto& [name, v] : EnumNames<E>::values)
        if (v == value)
            return name.data();
    return "?";
}

template <class E> std::optional<E> EnumByName(std::string_view name) {
    for (auto& [text, v] : EnumNames<E>::values)
        if (text == name)
            return v;
    return std::nullopt;
}

} // namespace engine
