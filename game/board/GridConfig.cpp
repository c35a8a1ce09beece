/*
 * Fills the board's settings from a record and rejects sizes and ratios that the layout arithmetic
 * in GridManager cannot use. Absent optional entries take the defaults given here, whatever the
 * struct held before.
 */
#include "game/board/GridConfig.h"

#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

void GridConfig::Vector4::Read(engine::RecordReader& r) {
    x = r.Required<float>("x");
    y = r.Required<float>("y");
    z = r.Required<float>("z");
    w = r.Required<float>("w");
}

void GridConfig::Read(engine::RecordReader& r) {
    TileName = r.Required<engine::RecordName>("Tile").value;
    Size = r.Required<engine::Vector2Int>("Size");
    // With at least one tile each way, TotalSize and the tile loops have something to work on.
    if (Size.x < 1 || Size.y < 1)
        r.FailAt("Size", "needs at least one column and one row");
    Padding = r.Optional("Padding", engine::Vector2{});
    Margin = r.Optional("Margin", Vector4{});
    ScreenFitRatio = r.Required<engine::Vector2>("ScreenFitRatio");
    // FitToScreen divides by both ratios.
    if (ScreenFitRatio.x <= 0 || ScreenFitRatio.y <= 0)
        r.FailAt("ScreenFitRatio", "must be positive on both axes");
    ScreenPositionRatio = r.Required<engine::Vector2>("ScreenPositionRatio");
    ScreenPivot = r.Optional("ScreenPivot", engine::Vector2{0.5f, 0.5f});
    EvenTileBG = r.Optional("EvenTileBG", engine::SpriteName{}).value;
    OddTileBG = r.Optional("OddTileBG", engine::SpriteName{}).value;
}

} // namespace Clutchbound::Gameplay
