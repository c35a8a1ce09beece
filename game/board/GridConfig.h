#pragma once
// The authored record of the board: the tile template, the grid's size, the
// spacing and border of the tiles, where on the screen the board sits and
// the two checkerboard backgrounds.
#include "engine/base/Vector.h"
#include "game/board/SizedTemplate.h"

#include <string>
#include <string_view>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

struct GridConfig {
    // A border per side: x + z widen the background, y + w heighten it, and
    // the differences x - z and y - w shift the tiles.
    struct Vector4 {
        float x = 0, y = 0, z = 0, w = 0;
        void Read(engine::RecordReader& r);
    };

    // The tile template; the scene builder resolves it from TileName.
    SizedTemplate Tile;
    std::string TileName;
    // Columns (x) by rows (y).
    engine::Vector2Int Size{5, 6};
    // The most columns and rows a board may have: on a phone held upright a
    // tile of a 16-column board is already under 5 % of the screen's width.
    static constexpr int kMaxSize = 16;
    // The one check of Size, for the grid record and the board lab; fails at
    // the reader's field `key`.
    static void CheckSize(const engine::RecordReader& r, std::string_view key, engine::Vector2Int size);
    // Added to the tile size to give the distance between tile centres.
    engine::Vector2 Padding;
    Vector4 Margin;
    // The fraction of the screen's world width and height the board may fill.
    engine::Vector2 ScreenFitRatio{1, 1};
    // The screen point, as fractions of width and height, the board sits on.
    engine::Vector2 ScreenPositionRatio{0.5f, 0.5f};
    // The point of the board (0..1 per axis) that sits on that screen point.
    engine::Vector2 ScreenPivot{0.5f, 0.5f};
    std::string EvenTileBG;
    std::string OddTileBG;

    void Read(engine::RecordReader& r);
};

} // namespace Clutchbound::Gameplay
