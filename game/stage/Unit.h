#pragma once
// The base of every fighter: health and damage from its record, the registry
// of living fighters by side, the nearest enemy as target, and the behaviour
// loop that walks to it and attacks it on the fighter's own timers. Minions
// and the king derive from it; the look belongs to the Body, the blow to the
// Weapon.
//
// A fighter dies once: OnDie runs the first time its health drops to 0 or
// below. A blow already under way when it died (an arrow in flight, a second
// blow in the same frame, a splash) still lowers its health and does nothing
// else, so its coins are not dropped twice nor the play ended twice. An arrow
// whose shooter has fallen (died, or was removed from play, even in the frame
// the arrow lands) lands and does nothing.
#include "Body.h"
#include "FighterGrid.h"
#include "UnitConfig.h"
#include "Units.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider2D;
class ProgressBar;
class Rigidbody2D;
} // namespace engine

namespace Clutchbound::Gameplay {

class HealthBarLook;

class Unit : public engine::Component {
public:
    // The living fighters by side; the stage makes it anew with each scene.
    static inline UnitRegistry Units;
    // Where they stand, by side, for ClosestEnemy.
    static inline FighterGrid Grid;

    const UnitConfig* Config() const { return _config; }
    int MaxHealth() const { return _maxHealth; }
    int Health() const { return _health; }
    int Damage() const { return _damage; }
    Unit* Target() const { return _target.Get(); }
    bool IsDead() const { return _dead; }

    // Health and damage added on top of the record's values.
    virtual int HeathBoost() const { return 0; }
    virtual int DamageBoost() const { return 0; }
    virtual void Initialize(const UnitConfig* config);
    // One pass of the behaviour: wait 0.1 s, then attack while an enemy is in range.
    virtual engine::Routine BehaviourOrder();
    virtual void OnDie();
    // Takes the fighter off the stage at the end of this frame, as Destroy
    // does (a minion goes back to its template's pool to fight again).
    virtual void RemoveFromPlay();

    bool HasTarget() const;
    bool HasTargetRight() const;
    // Straight-line distance in three dimensions; infinite for an absent fighter.
    float Distance(const Unit* other) const;
    bool HasTargetInAttackRange() const;
    // Within 90 % of the attack range: where walking stops.
    bool HasTargetInMoveRange() const;

    // Keeps the damage already taken while the maximum changes.
    void CalculateHealth();
    void CalculateDamage();
    void TakeDamage(int damage);
    void UpdateHealthBar();
    void CheckTarget();
    Unit* ClosestEnemy() const;
    // The same answer found by walking the whole registry.
    Unit* ClosestEnemyByScan() const;
    // The world position, read from the transform once after each move.
    engine::Vector3 CurrentPosition() const;
    // Lower on the screen is drawn in front: -1000 x y, truncated.
    void CheckSpriteOrder();
    void Hide(bool hide);
    bool Hidden() const { return _hidden; }
    // Takes the fighter out of the collisions (it pushes and is pushed by
    // nobody) or back in; a landing out of the collisions uses it.
    void SetInCollisions(bool collide);
    bool InCollisions() const;
    engine::Collider2D* Collider() const;

    Gameplay::Body& Body() { return body; }
    const Gameplay::Body& Body() const { return body; }
    engine::Rigidbody2D* PhysicsBody() const { return physicsBody; }
    engine::ProgressBar* HealthBar() const { return healthBar; }
    Gameplay::HealthBarLook* HealthBarLook() const { return _healthBarLook; }
    const engine::RoutineHandle& BehaviorRoutine() const { return _behaviorRoutine; }

    // The template's parts.
    void SetPhysicsBody(engine::Rigidbody2D* rigidbody) { physicsBody = rigidbody; }
    void SetHealthBar(engine::ProgressBar* bar) { healthBar = bar; }
    // How the bar reads in a crowd (quiet when full); optional.
    void SetHealthBarLook(Gameplay::HealthBarLook* look) { _healthBarLook = look; }

    // Mass of a walking and of a standing fighter.
    static constexpr float kWalkingMass = 1;
    static constexpr float kStandingMass = 3;
    // The physics layer every fighter is on.
    static int FightersLayer();

protected:
    // Puts the fighter's own state back as a fighter new from its template
    // has it, before Initialize: no record, no health, no target, no
    // routines, out of the registry, the rig at rest and shown, the health
    // bar full, the physics body still and standing.
    void ResetForReuse();
    engine::Routine AttackBehaviour();
    engine::Routine MoveBehaviour();
    void OnDestroy() override;

    engine::Rigidbody2D* physicsBody = nullptr;
    Gameplay::Body body;
    engine::ProgressBar* healthBar = nullptr;

private:
    engine::Routine Behaviour();
    // The blow at the end of an attack swing.
    void Hit();
    static engine::Routine Dying(engine::Ref<Unit> unit);

    const UnitConfig* _config = nullptr;
    int _maxHealth = 0;
    int _health = 0;
    int _damage = 0;
    engine::Ref<Unit> _target;
    engine::RoutineHandle _behaviorRoutine;
    bool _dead = false;
    bool _hidden = false;
    Gameplay::HealthBarLook* _healthBarLook = nullptr;
    mutable engine::Collider2D* _collider = nullptr;
    mutable FighterGrid::Memo _nearestMemo;  // ClosestEnemy's last answer
    Faction _side = static_cast<Faction>(0); // the registry's key, from the record
    bool _registered = false;
    // The world position as read when Transform::WatchedMoves() was _positionMoves.
    mutable engine::Vector3 _position;
    mutable std::uint64_t _positionMoves = 0;
    mutable bool _positionRead = false;
};

} // namespace Clutchbound::Gameplay
