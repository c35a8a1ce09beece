#pragma once
// The sprite sorting layers of the board. An enumerator's name is the name of
// the renderer layer it selects.
#include <cstdint>

namespace Clutchbound::Gameplay {

enum class SortingLayers : int32_t {
    Default = 0,
    Nest = 1,
    ActiveNest = 2,
};

inline const char* SortingLayerName(SortingLayers layer) {
    switch (layer) {
    case SortingLayers::Nest:
        return "Nest";
    case SortingLayers::ActiveNest:
        return "ActiveNest";
    case SortingLayers::Default:
        break;
    }
    return "Default";
}

} // namespace Clutchbound::Gameplay
