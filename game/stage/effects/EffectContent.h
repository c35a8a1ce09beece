#pragma once
// The battle's pooled effects as authored under assets/data/effects: the
// die puff, the three hit effects, the soul and the flying coin, and the
// arrow's look for the weapons' projectile template. Each record becomes a
// template that the scene registers with the pools:
//
//     std::optional<EffectContent> effects = EffectContent::Load();
//     effects->RegisterPools();   // "DieEffect", ..., "CoinToUI"
//     pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/effects"));
//
// A template's sprite and particles sit on a child called "Visual", raised by
// the record's Offset so that an effect placed at a fighter's feet shows on
// its body; animation tracks name that child as their Path.
#include "engine/base/Vector.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class RecordReader;
} // namespace engine

namespace Clutchbound::Gameplay {

// How an effect's sprite is drawn; the fields every effect record shares.
struct EffectLook {
    std::string Sprite; // none: particles only
    engine::Color Color;
    float Scale = 1;
    engine::Vector2 Offset;
    std::string SortingLayer = "Default";
    int SortingOrder = 0;
    // Reads the shared fields; a named sorting layer is made if missing.
    void ReadLook(engine::RecordReader& r);
    // Adds the "Visual" child with the sprite, if any, to go.
    engine::GameObject& AddVisual(engine::GameObject& go) const;
};

// A die puff or a hit effect: a sprite, particles or an animation that play
// when the pool hands the effect out, and one way back to the pool.
struct BurstEffectRecord : EffectLook {
    std::optional<engine::ParticleSettings> Particles;
    std::optional<engine::AnimatorController> Animation;
    // Seconds after which the effect goes back (AddToPoolAfterSeconds)...
    float ReturnAfterSeconds = 0;
    // ...or the animation state whose end sends it back (AddToPoolOnExit).
    std::string ReturnOnExitState;
    int ReturnOnExitDelayFrame = 0;
    void Read(engine::RecordReader& r);
};

// The soul: a glowing sprite and the trail it leaves while flying.
struct SoulEffectRecord : EffectLook {
    engine::ParticleSettings Trail;
    void Read(engine::RecordReader& r);
};

// A flier's timing: the coin's, and the arrow's.
struct FlightRecord : EffectLook {
    float TimeToTarget = 0.45f;
    engine::Ease Curve = engine::Ease::Linear;
    // Turn the sprite towards the target every frame (arrows).
    bool PointTarget = false;
    void Read(engine::RecordReader& r);
};

class EffectContent {
public:
    BurstEffectRecord Die, HitBlood, HitFlash, HitMagic;
    SoulEffectRecord Soul;
    FlightRecord Coin;
    // The arrow of the bows; its template belongs to the weapons.
    FlightRecord Arrow;

    // Reads every record; logs the first fault (file and field) at error
    // level and gives nullopt.
    static std::optional<EffectContent> Load();

    engine::Template DieTemplate() const;
    engine::Template HitBloodTemplate() const;
    engine::Template HitFlashTemplate() const;
    engine::Template HitMagicTemplate() const;
    engine::Template SoulTemplate() const;
    engine::Template CoinTemplate() const;

    // Registers the six templates under their class names, for pool records.
    void RegisterPools() const;
};

} // namespace Clutchbound::Gameplay
