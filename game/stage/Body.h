#pragma once
// A fighter's rig: torso, head and two hands, plus the weapon it holds. The
// body puts the record's sprites and weapon on the rig, tints it, orders it
// for drawing, turns it, and plays the walking bob and one attack swing per
// attack; the swing decides when the blow lands and how long an attack lasts.
//
// The rig's parts, as the fighter template builds them (art faces right):
//   Rig                     the root; the sign of its x scale is the facing
//     Body                  torso sprite
//     Head                  head sprite, bobbing while walking
//     Right Hand            right-hand sprite (in front of the torso)
//       Right Hand Slot     where a right-hand weapon is held
//     Left Hand Reach       scaled by 1/10: the punch reaches 4 units of it
//       Left Hand           left-hand sprite (in front of the right hand)
//         Left Hand Slot    where a left-hand weapon (or a drawn arrow) is held
// Motions run as routines on the fighter's object, so that its death, which
// stops its routines, also stops the motions; tweens already started run on.
#include "UnitConfig.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class Unit;
class Weapon;
class WeaponProjectile;

struct Body {
    enum class State { Idle = 0, Move = 1, Attack = 2 };
    using MoveAnimation = Gameplay::MoveAnimation;

    engine::Transform* Parent = nullptr;
    engine::SpriteRenderer* BodySprite = nullptr;
    engine::SpriteRenderer* HeadSprite = nullptr;
    engine::SpriteRenderer* LeftHandSprite = nullptr;
    engine::SpriteRenderer* RightHandSprite = nullptr;
    engine::Transform* LeftHandSlot = nullptr;
    engine::Transform* RightHandSlot = nullptr;
    Gameplay::Weapon* Weapon = nullptr;
    std::string SwordEffect;
    std::string BowEffect;
    State CurrentState = State::Idle;
    Gameplay::Unit* Unit = nullptr;

    // The minion record's sprites on the rig (the king keeps his own) and an
    // instance of the record's weapon in its hand.
    void Init(Gameplay::Unit* unit);
    // Torso v, head v + 1, right hand v + 2, left hand v + 3, weapon v + 4.
    void SetSortingOrder(int v);
    // Tints the four parts; the weapon keeps its own colours.
    void SetColor(engine::Color color);
    void Hide(bool hide);
    // Faces right (the art's way) or left, keeping the scale's size.
    void SetDirection(bool right);
    void Move();
    // One attack, to its end; attack is the fighter's hit action.
    engine::Routine Attack(std::function<void()> attack);
    void UpdateState(State state);
    // Whether the target is in range, after choosing anew if it is not.
    bool AttackWaitCondition();

    // Which swing a weapon plays.
    enum class Swing { PunchAndStab, Sword, Bow, Staff };
    static Swing SwingOf(const Gameplay::Weapon* weapon);
    // The phases of a swing stretched to an attack of a seconds: the factor
    // on every phase (1, or a / natural when a is shorter) and the rest.
    struct Timing {
        float scale = 1;
        float rest = 0;
    };
    static Timing TimingOf(float a, float natural);

    // The rig at rest and shown, as the template builds it, for a fighter
    // made again: no motion or arrow of its last life, facing right. The
    // weapon stays for Init to keep or replace.
    void Reset();

    // Gives an arrow still in the hand back to its pool: a fighter that dies
    // mid-draw must not take a pooled arrow with it.
    void ReleaseArrow();

    // The running motion routine, for tests.
    const engine::RoutineHandle& AnimationRoutine() const { return _animationRoutine; }

    // The arrow on the string, from the draw until the launch; null otherwise.
    WeaponProjectile* NockedArrow() const;

private:
    engine::Routine MovingHead();
    engine::Routine PunchAndStab(std::function<void()> attack, Timing timing);
    engine::Routine SwordSwing(std::function<void()> attack, Timing timing);
    engine::Routine BowShot(std::function<void()> attack, Timing timing);
    engine::Routine StaffCast(std::function<void()> attack, Timing timing);
    engine::Routine Rest(float seconds);

    engine::RoutineHandle _animationRoutine;
    engine::Ref<WeaponProjectile> _nockedArrow; // from the draw until the launch
};

} // namespace Clutchbound::Gameplay
