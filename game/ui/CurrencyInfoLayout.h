#pragma once
// The look and place of the coin counter, from assets/data/ui/coin_counter.json:
// a sliced frame in the top-left corner of the safe area, the coin icon at
// its left end (where flying coins land) and the number beside it.
//
//     {"Frame": "ui/coin_counter", "Icon": "effects/coin", "Font": "DejaVuSans-Bold",
//      "Position": {"x": 36, "y": -36}, "Size": {"x": 330, "y": 112},
//      "IconSize": 96, "FontSize": 64, "TextColor": "#fff6d8",
//      "SmoothUpdateDuration": 0.5}
// Position and sizes are in canvas units (1080 across); Position is the
// frame's top-left corner from the top-left corner of its parent.
#include "engine/base/Vector.h"

#include <optional>
#include <string>

namespace engine {
class RecordReader;
class RectTransform;
} // namespace engine

namespace Clutchbound::Gameplay {

class CurrencyInfo;

struct CurrencyInfoLayout {
    std::string Frame, Icon, Font;
    engine::Vector2 Position{36, -36};
    engine::Vector2 Size{330, 112};
    float IconSize = 96;
    float FontSize = 64;
    engine::Color TextColor;
    float SmoothUpdateDuration = 0.5f;

    void Read(engine::RecordReader& r);
    // The game's counter layout; logs the fault naming file and field, and gives nullopt.
    static std::optional<CurrencyInfoLayout> Load();
    // Builds the counter under parent (a canvas element).
    CurrencyInfo* Build(engine::RectTransform& parent) const;
};

} // namespace Clutchbound::Gameplay
