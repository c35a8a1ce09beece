#pragma once
// The painted scene behind the board and the stage: bands stretched across
// the width of the camera's view (the sky, the hills, the battle ground, the
// surface the board rests on) and pictures placed at points of the view (the
// clouds). Every piece is drawn on the default layer, below the board. It
// lays itself out when it starts, from the main camera's view, as the grid
// does; without a camera the pieces stay where they are.
//
//   {"Pieces": [
//     {"Sprite": "backdrop/sky", "Order": -50, "Bottom": 0.55, "Top": 1},
//     {"Sprite": "backdrop/cloud", "Order": -45, "Position": {"x": 0.2, "y": 0.9}, "Scale": 0.8}
//   ]}
//
// Bottom, Top and Position are fractions of the view, (0, 0) its bottom-left
// corner. A band is drawn sliced, so the sprite's borders keep their size;
// bands reach across the whole window, also beside a portrait strip view.
#include "core/ScreenManager.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class RecordReader;
class SpriteRenderer;
} // namespace engine

namespace Clutchbound::General {

struct BackdropRecord {
    struct Piece {
        std::string Sprite;
        // The order on the default layer; the board's own background is -1.
        int Order = -10;
        // A band: its lower and upper edge.
        std::optional<float> Bottom, Top;
        // Otherwise a picture at its own size times Scale, its pivot here.
        engine::Vector2 Position;
        float Scale = 1;
        bool FlipX = false;
        void Read(engine::RecordReader& r);
    };
    std::vector<Piece> Pieces;
    void Read(engine::RecordReader& r);
};

class Backdrop : public engine::Component {
public:
    // Creates one child object with a renderer per piece.
    void SetRecord(const BackdropRecord& record);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Layout();

    struct Placed {
        BackdropRecord::Piece piece;
        engine::SpriteRenderer* renderer = nullptr;
    };
    std::vector<Placed> _pieces;
    engine::Ref<Brindlecap::BCScreenManager::ScreenManager> _screenManager;
    engine::Event<engine::Vector2Int>::Id _screenListener = 0;
    engine::Event<float, float>::Id _worldListener = 0;
};

} // namespace Clutchbound::General
