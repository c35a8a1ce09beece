#include "Unit.h"

#include "HealthBarLook.h"
#include "StageManager.h"
#include "Weapon.h"
#include "core/FrameRoutineHelper.h"
#include "core/Math.h"
#include "core/ObjectPooler.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/CoinCounter.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/CombatEffects.h"
#include "game/stage/effects/SoulEffect.h"

#include <cmath>
#include <limits>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCHelpers::Methods::Math;
using Brindlecap::BCObjectPooler::ObjectPooler;

// The layer is registered on the first call and the number is kept for later ones.
int Unit::FightersLayer() {
    static const int layer = engine::LayerMask::Register("Fighters");
    return layer;
}

// Needs a config that is not null and that outlives the fighter. It may be called again: the old
// registry entry and the old loop are replaced, and damage already taken is carried over.
void Unit::Initialize(const UnitConfig* config) {
    // 1.
    _config = config;
    _dead = false;
    // 2.
    CalculateHealth();
    CalculateDamage();
    // 3.
    body.Init(this);
    body.SetColor(_config->Color());
    // 4.
    CheckSpriteOrder();
    // 5.
    if (healthBar) {
        // Without a look, or with an empty sprite name in it, the bar's part keeps the sprite of
        // the template.
        const auto& look = _config->HealthBarConfig();
        engine::SpriteRenderer* parts[] = {healthBar->Foreground(), healthBar->Increase(),
                                           healthBar->Decrease()};
        const std::string* sprites[] = {look ? &look->Foreground : nullptr, look ? &look->Increase : nullptr,
                                        look ? &look->Decrease : nullptr};
        for (int i = 0; i < 3; ++i)
            if (parts[i] && sprites[i] && !sprites[i]->empty())
                parts[i]->SetSprite(*sprites[i]);
        // The parts keep the bar's size whatever their sprites' own.
        healthBar->SetSize(healthBar->Size());
    }
    // 6. The side is kept: the registry is left by it even when the record
    // is gone first (a tool tearing everything down).
    if (_registered)
        Units[_side].Remove(this);
    // Only after the removal above, which needs the old side to find the entry.
    _side = _config->Faction();
    Units[_side].Add(this);
    _registered = true;
    // 7.
    StopRoutine(_behaviorRoutine);
    // The previous loop was stopped first; otherwise two loops would attack side by side.
    _behaviorRoutine = StartRoutine(Behaviour());
}

engine::Routine Unit::Behaviour() {
    while (!IsDestroying())
        co_await BehaviourOrder();
}

// This order only attacks. MoveBehaviour is there for derived classes whose fighters should walk.
engine::Routine Unit::BehaviourOrder() {
    co_await FrameRoutineHelper::WaitFor100MilliSeconds;
    co_await AttackBehaviour();
}

engine::Routine Unit::AttackBehaviour() {
    while (true) {
        // 1.
        if (IsDestroying())
            co_return;
        // 2.
        co_await FrameRoutineHelper::WaitFor50MilliSeconds;
        // 3.
        CheckTarget();
        // 4.
        if (!HasTarget() || !HasTargetInAttackRange())
            co_return;
        // 5.
        // Weakly held: an arrow may arrive after its shooter is gone, and
        // then strikes nobody (Hit).
        co_await body.Attack([self = engine::Ref<Unit>(this)] {
            // The swing may outlast the shooter, so the pointer is fetched at the moment of the
            // blow.
            if (Unit* shooter = self.Get())
                shooter->Hit();
        });
        // 6.
    }
}

void Unit::Hit() {
    // A fallen shooter (dead, or removed from play in this very frame) strikes
    // no more: its arrow still in flight lands and does nothing.
    if (_dead || IsDestroying() || GetGameObject().IsDestroying())
        return;
    if (HasTargetInAttackRange() && body.Weapon)
        body.Weapon->Attack(_damage, Target());
}

engine::Routine Unit::MoveBehaviour() {
    while (true) {
        // 1.
        if (IsDestroying())
            co_return;
        // 2.
        co_await FrameRoutineHelper::WaitFor50MilliSeconds;
        // 3.
        CheckTarget();
        if (!HasTarget() || HasTargetInMoveRange())
            co_return;
        // 4.
        body.Move();
        if (physicsBody)
            physicsBody->SetMass(kWalkingMass);
        // 5.
        while (HasTarget() && !HasTargetInMoveRange()) {
            // A fighter that cannot walk stays where the pushing puts it.
            if (physicsBody && _config->MoveSpeed() > 0) {
                // From where the last frame's step leads: a frame without a
                // physics step would otherwise lose its step.
                engine::Vector2 from = physicsBody->PendingPosition();
                engine::Vector2 to = Target()->physicsBody
                                         ? Target()->physicsBody->Position()
                                         : engine::Vector2(Target()->GetTransform().Position());
                engine::Vector2 gap = to - from;
                float length = gap.Magnitude();
                float step = _config->MoveSpeed() * engine::Time::DeltaTime();
                physicsBody->MovePosition(length <= step ? to : from + gap * (step / length));
            }
            co_await engine::NextFrame{};
            CheckTarget();
            CheckSpriteOrder();
        }
        // 6.
        if (physicsBody)
            physicsBody->SetMass(kStandingMass);
        // 7.
    }
}

void Unit::OnDie() {
    // 1.
    Units[_side].Remove(this);
    _registered = false;
    // 2.
    StopAllRoutines();
    body.ReleaseArrow();
    // 3. On the stage, so that it outlives the fighter.
    if (StageManager* stage = StageManager::Instance(); stage && stage->IsActiveAndEnabled())
        stage->StartRoutine(Dying(engine::Ref<Unit>(this)));
    else
        RemoveFromPlay();
}

void Unit::RemoveFromPlay() {
    engine::Destroy(&GetGameObject());
}

void Unit::ResetForReuse() {
    if (_registered)
        Units[_side].Remove(this);
    _registered = false;
    _side = static_cast<Faction>(0);
    _config = nullptr;
    _maxHealth = _health = _damage = 0;
    _target.Reset();
    _behaviorRoutine = {};
    _dead = false;
    _hidden = false;
    SetInCollisions(true);
    body.Reset();
    if (healthBar) {
        healthBar->GetGameObject().SetActive(true);
        // Full without trails, as a new bar stands; the record's sprites go.
        healthBar->SetValue(1, 0, 1, true);
        if (_healthBarLook)
            _healthBarLook->Reset();
        for (engine::SpriteRenderer* part :
             {healthBar->Foreground(), healthBar->Increase(), healthBar->Decrease()})
            if (part)
                part->SetSprite(std::shared_ptr<engine::Sprite>());
    }
    if (physicsBody) {
        // Read when the body enters the world again, as a new one's are.
        physicsBody->SetVelocity({0, 0});
        physicsBody->SetMass(kStandingMass);
    }
}

engine::Routine Unit::Dying(engine::Ref<Unit> unit) {
    if (Unit* alive = unit.Get())
        if (DieEffect* effect = ObjectPooler::Get<DieEffect>())
            effect->GetTransform().SetPosition(alive->GetTransform().Position());
    co_await engine::NextFrame{};
    if (Unit* alive = unit.Get())
        alive->RemoveFromPlay();
}

void Unit::OnDestroy() {
    // A fighter removed without dying (a restart at the checkpoint) leaves
    // the registry too, so that it holds living fighters only.
    if (_registered)
        Units[_side].Remove(this);
    _registered = false;
}

// A fighter marked for destruction can still be reached through the reference, so both the
// component and its object are asked.
bool Unit::HasTarget() const {
    const Unit* target = _target.Get();
    return target && !target->IsDestroying() && !target->GetGameObject().IsDestroying();
}

bool Unit::HasTargetRight() const {
    return HasTarget() && Target()->CurrentPosition().x > CurrentPosition().x;
}

float Unit::Distance(const Unit* other) const {
    if (!other || other->IsDestroying() || other->GetGameObject().IsDestroying())
        return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(CurrentPosition(), other->CurrentPosition());
}

engine::Vector3 Unit::CurrentPosition() const {
    engine::Transform& transform = GetTransform();
    transform.Watch();
    const std::uint64_t moves = engine::Transform::WatchedMoves();
    if (!_positionRead || _positionMoves != moves) {
        _position = transform.Position();
        _positionMoves = moves;
        _positionRead = true;
    }
    return _position;
}

bool Unit::HasTargetInAttackRange() const {
    return HasTarget() && Distance(Target()) <= _config->AttackRange();
}

bool Unit::HasTargetInMoveRange() const {
    return HasTarget() && Distance(Target()) <= _config->AttackRange() * 0.9f;
}

// A fighter not initialised yet has no record: its Initialize computes both.
void Unit::CalculateHealth() {
    if (!_config)
        return;
    // Held to the int range: a record's upgrade counts may be any int.
    int maximum = Math::SaturatedAdd(_config->Health(), HeathBoost());
    _health = Math::SaturatedSubtract(maximum, Math::SaturatedSubtract(_maxHealth, _health));
    _maxHealth = maximum;
    UpdateHealthBar();
}

void Unit::CalculateDamage() {
    if (!_config)
        return;
    _damage = Math::SaturatedAdd(_config->Damage(), DamageBoost());
}

void Unit::TakeDamage(int damage) {
    _health = Math::SaturatedSubtract(_health, damage);
    // A blow under way when the fighter died lands on a body already out
    // of the fight: it dies once.
    if (_dead)
        return;
    UpdateHealthBar();
    if (_health <= 0) {
        _dead = true;
        OnDie();
    }
}

void Unit::UpdateHealthBar() {
    if (healthBar)
        healthBar->SetValue(static_cast<float>(_health), 0, static_cast<float>(_maxHealth));
    if (_healthBarLook)
        _healthBarLook->Show(_health, _maxHealth);
}

// Without a target the body keeps the direction it last faced.
void Unit::CheckTarget() {
    _target = ClosestEnemy();
    if (HasTarget())
        body.SetDirection(HasTargetRight());
}

Unit* Unit::ClosestEnemy() const {
    const Faction own = _config ? _config->Faction() : static_cast<Faction>(0);
    if (std::optional<Unit*> nearest = Grid.Nearest(own, CurrentPosition(), &_nearestMemo))
        return *nearest;
    return ClosestEnemyByScan();
}

Unit* Unit::ClosestEnemyByScan() const {
    Unit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Faction own = _config ? _config->Faction() : static_cast<Faction>(0);
    for (const auto& [side, set] : Units) {
        if (side == own)
            continue;
        for (Unit* candidate : set) {
            if (candidate->IsDestroying() || candidate->GetGameObject().IsDestroying())
                continue;
            float distance = Distance(candidate);
            // Strictly nearer only: on a tie the first one met stays.
            if (!best || distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void Unit::CheckSpriteOrder() {
    // A fighter at y = -1.5 gets order 1500 and one at y = 2 gets -2000, so the lower one covers
    // the higher. The order follows the position only when this is called, as the walk does each
    // frame.
    body.SetSortingOrder(static_cast<int>(-1000 * GetTransform().Position().y));
}

void Unit::Hide(bool hide) {
    _hidden = hide;
    body.Hide(hide);
    if (healthBar)
        healthBar->GetGameObject().SetActive(!hide);
}

} // namespace Clutchbound::Gameplay

namespace Clutchbound::Gameplay {

engine::Collider2D* Unit::Collider() const {
    // Looked up once: the template gives a fighter its one collider for life.
    if (!_collider)
        _collider = GetComponent<engine::Collider2D>();
    return _collider;
}

void Unit::SetInCollisions(bool collide) {
    if (engine::Collider2D* collider = Collider())
        collider->SetEnabled(collide);
}

bool Unit::InCollisions() const {
    const engine::Collider2D* collider = Collider();
    return collider && collider->Enabled();
}

} // namespace Clutchbound::Gameplay
