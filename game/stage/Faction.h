#pragma once
// The side of a fighter. A record whose side was never set holds 0, which is
// no side at all: it fights for nobody and is worth nothing.
#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Clutchbound::Gameplay {

enum class Faction : int32_t {
    Player = 1,
    Enemy = -1,
};

} // namespace Clutchbound::Gameplay

template <> struct engine::EnumNames<Clutchbound::Gameplay::Faction> {
    static constexpr std::pair<std::string_view, Clutchbound::Gameplay::Faction> values[] = {
        {"Player", Clutchbound::Gameplay::Faction::Player},
        {"Enemy", Clutchbound::Gameplay::Faction::Enemy},
    };
};
