#pragma once
// Builds the battle stage from its layout record (assets/data/stage/stage.json):
// the stage manager, the two spawn areas, the king at his place, the
// background strip that scrolls during the march and its dust, the minion
// template; and the arrow's pooled template, registered for the pool
// records to name. The game scene, the battle lab and the tests
// build the same stage.
#include "FighterTemplate.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

class Player;
class PlayerConfig;
class SpawnArea;
class StageManager;
struct FlightRecord;

struct StageLayout {
    struct Area {
        engine::Vector2 Position, Offset, Size{1, 1};
        void Read(engine::RecordReader& r);
    };
    struct Strip {
        std::string Sprite;
        // The width of one copy, in world units, and where the row stands.
        float Width = 4;
        float Y = 0;
        int Count = 1;
        // Copies right of the one at the centre: the first stands one Width
        // to the right, so that the row reaches past a wide window's edge.
        int Ahead = 1;
        int Order = 0;
        void Read(engine::RecordReader& r);
    };

    FighterRig Rig;
    // None: a stage without a king (the battle lab's fights).
    std::shared_ptr<const PlayerConfig> King;
    KingLook Look;
    engine::Vector2 KingPosition;
    Area AllySpawnArea, EnemySpawnArea;
    // The band of the view the battle keeps to, in world units: between the
    // board's frame and the top bar, edge to edge of a 9:16 view. Every
    // fighter, with its weapon and its bar, stays inside.
    engine::Rect Bounds;
    // How far a fighter's sprites reach beside its feet (the weapon held
    // out included) and below them; its bar's top is the reach above.
    float ReachSide = 0.5f;
    float ReachBelow = 0.05f;
    std::vector<Strip> Background;
    engine::ParticleSettings MoveParticles;
    engine::Vector2 MoveParticlesPosition;

    void Read(engine::RecordReader& r);
    // The game's stage; logs the first fault naming its file and field, and gives nullopt.
    static std::optional<StageLayout> Load();
};

struct StageParts {
    StageManager* Stage = nullptr;
    Player* King = nullptr;
    SpawnArea* Allies = nullptr;
    SpawnArea* Enemies = nullptr;
};

class StageBuilder {
public:
    // Registers the arrow template, with the look of the effects' arrow
    // record, under the name pool records use ("WeaponProjectile").
    static void RegisterPoolTemplates(const FlightRecord& arrow);
    // Builds the stage in the active scene; withKing false leaves the king out.
    static StageParts Build(const StageLayout& layout, bool withKing = true);
};

} // namespace Clutchbound::Gameplay
