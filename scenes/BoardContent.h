#pragma once
// The board's authored content: the records under assets/data/board read into
// the egg kinds, the egg, nest and tile templates and the grid record, and the
// factory that puts a grid manager into a scene.
#include "engine/audio/FeedbackPlayer.h"
#include "engine/base/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "game/board/ElementType.h"
#include "game/board/GridConfig.h"
#include "game/board/SizedTemplate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

class GridManager;

// The egg template's record: what plays when an egg has slid into its slot.
struct EggRecord {
    engine::FeedbackSequence MovingEffect;
    void Read(engine::RecordReader& r);
};

// The nest template's record: its picture, its four slots (slot 0 first)
// and the egg template.
struct NestRecord {
    std::string Sprite;
    std::vector<engine::Vector2> Slots;
    std::string Egg;
    void Read(engine::RecordReader& r);
};

// The tile template's record: its default picture and the nest it spawns.
struct TileRecord {
    std::string Sprite;
    std::string Nest;
    // The drop-target particles, on a child that is inactive until highlighted.
    std::optional<engine::ParticleSettings> HighlightEffect;
    std::string AimGlow; // the glow of a drop target, none when empty
    // Played on the tile when a completed nest leaves it.
    engine::FeedbackSequence FullFilledEffect;
    // Particles on a child named "Full Filled Burst", above the nests, for
    // FullFilledEffect to start.
    std::optional<engine::ParticleSettings> FullFilledBurst;
    void Read(engine::RecordReader& r);
};

class BoardContent {
public:
    // The game's board from assets/data/board; logs the first fault at error
    // level and gives nullopt.
    static std::optional<BoardContent> Load();

    // The kinds in their authored order (weak, normal, strong in the game).
    const std::vector<std::unique_ptr<ElementType>>& Kinds() const { return _kinds; }
    // Null for an unknown name.
    const ElementType* Kind(const std::string& name) const;
    const engine::Template& Egg() const { return _egg; }
    const SizedTemplate& Nest() const { return _nest; }
    // The grid record with its tile template resolved.
    const GridConfig& Grid() const { return _grid; }

    static engine::Template EggTemplate(const EggRecord& record);
    static SizedTemplate NestTemplate(const NestRecord& record, engine::Template egg);
    static SizedTemplate TileTemplate(const TileRecord& record, engine::Template nest);
    // A grid manager on a new root object; it builds its tiles when it starts,
    // on the next frame.
    static GridManager* CreateGrid(GridConfig config);

private:
    std::vector<std::unique_ptr<ElementType>> _kinds;
    engine::Template _egg;
    SizedTemplate _nest;
    GridConfig _grid;
};

} // namespace Clutchbound::Gameplay
