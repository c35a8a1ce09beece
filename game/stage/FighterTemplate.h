#pragma once
// The fighter template: the object every minion is made from (and the
// king's, with his own sprites), built from the rig record
// assets/data/stage/fighter.json. A fighter's origin is at its feet.
//
//   Fighter                 Minion or Player, a round physics body on the "Fighters" layer
//     Rig                   the body's Parent; its x scale's sign is the facing
//       Body Pivot > Body
//       Head Pivot > Head
//       Right Hand Pivot > Right Hand > Right Hand Slot
//       Left Hand Reach (scale 1/10) > Left Hand (scale 10) > Left Hand Slot
//     Health Bar            track, then Decrease, Increase and Foreground trails
// The art for a minion record is four sprites, each drawn with its pivot at
// the part's joint: Body (torso, pivot at the hips), Head (pivot at the
// neck), LeftHand and RightHand (pivot at the palm). Weapons are held at the
// hand slots with their pivot at the grip.
#include "engine/base/Vector.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class RecordReader;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class Player;
class PlayerConfig;
class Unit;

struct FighterRig {
    engine::Vector2 Body, Head, RightHand, LeftHand, RightHandSlot, LeftHandSlot;
    float Radius = 0.2f;
    float Drag = 10;
    engine::Vector2 HealthBarOffset{0, 1};
    engine::Vector2 HealthBarSize{0.6f, 0.08f};
    std::string HealthBarTrack;
    std::string CoinSound;
    std::string SwordEffect;
    std::string BowEffect;

    void Read(engine::RecordReader& r);
    // assets/data/stage/fighter.json; throws engine::ContentError.
    static FighterRig Load();
};

// The king's sprites, which belong to his scene object.
struct KingLook {
    std::string Head, Body, LeftHand, RightHand;
    std::string Crown;
    std::string Bubble;
    void Read(engine::RecordReader& r);
};

class FighterTemplate {
public:
    // How far a bar's track reaches beyond its fill on each side.
    static constexpr float kBarTrackMargin = 0.02f;
    // The king's bar against a minion's.
    static constexpr float kKingBarScale = 1.6f;
    // The name of the sorting layer of fighters and battle effects.
    static const char* StageLayer();
    // The minion template.
    static engine::Template Minion(const FighterRig& rig);
    // The king at his place under parent, with his record and look.
    static Player* CreateKing(const FighterRig& rig, const KingLook& look,
                              std::shared_ptr<const PlayerConfig> config, engine::Vector3 position,
                              engine::Transform* parent);

private:
    static void Build(engine::GameObject& go, const FighterRig& rig, Unit& unit);
};

} // namespace Clutchbound::Gameplay
