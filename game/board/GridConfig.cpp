/*
 * Fills the board record from a record reader and rejects sizes and screen ratios the board can't
 * be built with. Size is checked as soon as it is read; the optional fields fall back to the
 * defaults given here.
 */
#include "game/board/GridConfig.h"

#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

// A margin that is written must name all four sides.
void GridConfig::Vector4::Read(engine::RecordReader& r) {
    x = r.Required<float>("x");
    y = r.Required<float>("y");
    z = r.Required<float>("z");
    w = r.Required<float>("w");
}

void GridConfig::CheckSize(const engine::RecordReader& r, std::string_view key, engine::Vector2Int size) {
    if (size.x < 1 || size.y < 1)
        r.FailAt(key, "needs at least one column and one row");
    // Each axis is tested by itself: 16 x 16 passes, 17 x 5 fails.
    if (size.x > kMaxSize || size.y > kMaxSize)
        r.FailAt(key, "a board has at most " + std::to_string(kMaxSize) + " columns and " +
                          std::to_string(kMaxSize) + " rows, found " + std::to_string(size.x) + " x " +
                          std::to_string(size.y));
}

void GridConfig::Read(engine::RecordReader& r) {
    TileName = r.Required<engine::RecordName>("Tile").value;
    Size = r.Required<engine::Vector2Int>("Size");
    CheckSize(r, "Size", Size);
    Padding = r.Optional("Padding", engine::Vector2{});
    Margin = r.Optional("Margin", Vector4{});
    ScreenFitRatio = r.Required<engine::Vector2>("ScreenFitRatio");
    // GridManager::FitToScreen divides by both ratios, so zero must not get through.
    if (ScreenFitRatio.x <= 0 || ScreenFitRatio.y <= 0)
        r.FailAt("ScreenFitRatio", "must be positive on both axes");
    ScreenPositionRatio = r.Required<engine::Vector2>("ScreenPositionRatio");
    ScreenPivot = r.Optional("ScreenPivot", engine::Vector2{0.5f, 0.5f});
    // An empty name leaves the tile template's own sprite in place.
    EvenTileBG = r.Optional("EvenTileBG", engine::SpriteName{}).value;
    OddTileBG = r.Optional("OddTileBG", engine::SpriteName{}).value;
}

} // namespace Clutchbound::Gameplay
