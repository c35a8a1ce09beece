/*
 * Dresses a fighter's rig and plays its walking and attack motions as routines on the fighter's
 * object. Move and Attack need the fighter that Init stores. One handle holds the current motion,
 * and UpdateState stops it before the next one starts. Attack picks a swing from the weapon, fits
 * it with TimingOf and waits for its routine. The punch, sword and staff routines call the hit
 * action themselves, while the bow hands it to a pooled arrow.
 */
#include "Body.h"

#include "Unit.h"
#include "Weapon.h"
#include "WeaponProjectile.h"
#include "core/FrameRoutineHelper.h"
#include "core/ObjectPooler.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

#include <cmath>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCObjectPooler::ObjectPooler;

namespace {

constexpr engine::Vector3 kZero{0, 0, 0};
constexpr float kSoundVolume = 0.3f;

engine::Tween LocalMove(engine::SpriteRenderer* part, engine::Vector3 to, float seconds, engine::Ease ease) {
    engine::Tween tween = engine::Tweens::LocalMove(part->GetTransform(), to, seconds);
    tween.SetEase(ease);
    return tween;
}

// The angle is the one to end at, not an amount to turn: SwordSwing goes to -60 and returns with
// 0.
engine::Tween LocalRotate(engine::SpriteRenderer* part, float degrees, float seconds, engine::Ease ease) {
    engine::Tween tween = engine::Tweens::LocalRotate(part->GetTransform(), degrees, seconds);
    tween.SetEase(ease);
    return tween;
}

// There and back again: two legs of seconds each.
engine::Tween LocalMoveAndBack(engine::SpriteRenderer* part, engine::Vector3 to, float seconds,
                               engine::Ease ease) {
    engine::Tween tween = LocalMove(part, to, seconds, ease);
    tween.SetLoops(2, engine::LoopType::Yoyo);
    return tween;
}

} // namespace

void Body::Init(Gameplay::Unit* unit) {
    Unit = unit;
    const UnitConfig* config = unit->Config();
    if (auto* minion = dynamic_cast<const MinionConfig*>(config)) {
        if (BodySprite)
            BodySprite->SetSprite(minion->Body());
        if (HeadSprite)
            HeadSprite->SetSprite(minion->Head());
        if (LeftHandSprite)
            LeftHandSprite->SetSprite(minion->LeftHand());
        if (RightHandSprite)
            RightHandSprite->SetSprite(minion->RightHand());
    }
    const auto& weapon = config->Weapon();
    // A fighter made again keeps the weapon of its earlier record when the
    // record holds the same one, and no other.
    if (Weapon && weapon && Weapon->Config() == *weapon)
        return;
    if (Weapon) {
        Weapon->Release();
        Weapon = nullptr;
    }
    // Any hold type but RightHand uses the left slot. Without a slot Weapon stays null, and
    // SwingOf then gives the punch.
    if (weapon) {
        engine::Transform* slot =
            weapon->HoldType == WeaponConfig::WeaponHoldType::RightHand ? RightHandSlot : LeftHandSlot;
        if (slot)
            Weapon = Weapon::Create(*weapon, *slot, unit);
    }
}

void Body::Reset() {
    // Motions move the parts' local placements and the rig's facing only.
    for (engine::SpriteRenderer* part : {BodySprite, HeadSprite, LeftHandSprite, RightHandSprite})
        if (part) {
            part->GetTransform().SetLocalPosition(kZero);
            part->GetTransform().SetLocalRotation(0);
        }
    if (Parent)
        Parent->SetLocalScale({1, 1, 1});
    Hide(false);
    // A drawn arrow of the last life goes as it went with a destroyed fighter.
    if (Unit)
        for (WeaponProjectile* arrow : Unit->GetGameObject().GetComponentsInChildren<WeaponProjectile>(true))
            engine::Destroy(&arrow->GetGameObject());
    _nockedArrow.Reset();
    _animationRoutine = {};
    CurrentState = State::Idle;
}

void Body::SetSortingOrder(int v) {
    if (BodySprite)
        BodySprite->SetSortingOrder(v);
    if (HeadSprite)
        HeadSprite->SetSortingOrder(v + 1);
    if (RightHandSprite)
        RightHandSprite->SetSortingOrder(v + 2);
    if (LeftHandSprite)
        LeftHandSprite->SetSortingOrder(v + 3);
    // BowShot draws its arrow one above the weapon, at v + 5, so two fighters' parts interleave
    // unless their v differ by at least 6.
    if (Weapon && Weapon->SpriteRenderer())
        Weapon->SpriteRenderer()->SetSortingOrder(v + 4);
}

void Body::SetColor(engine::Color color) {
    for (engine::SpriteRenderer* part : {RightHandSprite, LeftHandSprite, HeadSprite, BodySprite})
        if (part)
            part->SetColor(color);
}

WeaponProjectile* Body::NockedArrow() const {
    return _nockedArrow.Get();
}

void Body::Hide(bool hide) {
    for (engine::SpriteRenderer* part : {BodySprite, HeadSprite, LeftHandSprite, RightHandSprite})
        if (part)
            part->SetEnabled(!hide);
    if (Weapon && Weapon->SpriteRenderer())
        Weapon->SpriteRenderer()->SetEnabled(!hide);
}

void Body::SetDirection(bool right) {
    if (!Parent)
        return;
    engine::Vector3 scale = Parent->LocalScale();
    // Taking the size first keeps repeated calls from flipping the rig back: facing left, -1 stays
    // -1 on a second call and becomes 1 on turning right.
    scale.x = right ? std::fabs(scale.x) : -std::fabs(scale.x);
    Parent->SetLocalScale(scale);
}

// Has to run before the handle is overwritten, or the old motion would go on beside the new one. A
// punch, sword or staff swing stopped before its blow never calls its hit action.
void Body::UpdateState(State state) {
    if (Unit)
        Unit->StopRoutine(_animationRoutine);
    CurrentState = state;
}

void Body::Move() {
    UpdateState(State::Move);
    switch (Unit->Config()->MoveAnimation()) {
    case MoveAnimation::MovingHead:
        _animationRoutine = Unit->StartRoutine(MovingHead());
        break;
    }
}

// Asking can change the fighter's target, since CheckTarget runs when the present one is out of
// range. Rest passes this on as its condition.
bool Body::AttackWaitCondition() {
    if (Unit->HasTargetInAttackRange())
        return true;
    Unit->CheckTarget();
    return Unit->HasTargetInAttackRange();
}

void Body::ReleaseArrow() {
    if (WeaponProjectile* arrow = _nockedArrow.Get()) {
        // Detached before pooling, so that destroying the fighter's hierarchy can't take it along.
        // BowShot keeps its own reference, so its routine has to be stopped as well.
        arrow->GetTransform().SetParent(nullptr);
        arrow->AddToPool();
    }
    _nockedArrow.Reset();
}

Body::Swing Body::SwingOf(const Gameplay::Weapon* weapon) {
    if (!weapon)
        return Swing::PunchAndStab;
    switch (weapon->Type()) {
    case WeaponConfig::WeaponType::Sword:
        // The sword swing moves the right hand, so a sword held in the left is thrust with the
        // punch, which moves the left.
        return weapon->HoldType() == WeaponConfig::WeaponHoldType::RightHand ? Swing::Sword
                                                                             : Swing::PunchAndStab;
    case WeaponConfig::WeaponType::Bow:
        return Swing::Bow;
    case WeaponConfig::WeaponType::Staff:
        return Swing::Staff;
    case WeaponConfig::WeaponType::None:
        break;
    }
    return Swing::PunchAndStab;
}

// Shorter attacks are squeezed, longer ones padded. With the punch's natural 0.45, an attack of
// 0.3 s gives scale 0.667 and no rest, so its 0.3 + 0.15 becomes 0.2 + 0.1; an attack of 1 s keeps
// scale 1 and rests 0.55.
Body::Timing Body::TimingOf(float a, float natural) {
    if (a < natural)
        return {a / natural, 0};
    return {1, a - natural};
}

engine::Routine Body::Attack(std::function<void()> attack) {
    UpdateState(State::Attack);
    // Seconds per attack: 2 attacks per second give 0.5. The rate is a divisor and must be above
    // 0.
    const float a = 1 / Unit->Config()->AttackPerSecond();
    const bool sword = Weapon && Weapon->Type() == WeaponConfig::WeaponType::Sword;
    const bool bow = Weapon && Weapon->Type() == WeaponConfig::WeaponType::Bow;
    if (sword && !SwordEffect.empty())
        engine::SoundManager::Play(SwordEffect, kSoundVolume, engine::SoundTrack::SoundEffects);
    if (bow && !BowEffect.empty())
        engine::SoundManager::Play(BowEffect, kSoundVolume, engine::SoundTrack::SoundEffects);
    switch (SwingOf(Weapon)) {
    case Swing::PunchAndStab:
        _animationRoutine = Unit->StartRoutine(PunchAndStab(std::move(attack), TimingOf(a, 0.45f)));
        break;
    case Swing::Sword:
        _animationRoutine = Unit->StartRoutine(SwordSwing(std::move(attack), TimingOf(a, 0.4f)));
        break;
    case Swing::Bow:
        _animationRoutine = Unit->StartRoutine(BowShot(std::move(attack), TimingOf(a, 0.5f)));
        break;
    case Swing::Staff:
        _animationRoutine = Unit->StartRoutine(StaffCast(std::move(attack), TimingOf(a, 0.6f)));
        break;
    }
    co_await engine::WaitWhile{[this] { return _animationRoutine.IsRunning(); }};
}

engine::Routine Body::Rest(float seconds) {
    return FrameRoutineHelper::WaitForSeconds(seconds, [this] { return AttackWaitCondition(); });
}

engine::Routine Body::PunchAndStab(std::function<void()> attack, Timing timing) {
    const float windup = 0.3f * timing.scale, back = 0.15f * timing.scale;
    // 1.
    co_await LocalMove(LeftHandSprite, {4, 0, 0}, windup, engine::Ease::InBack).WaitForCompletion();
    // 2.
    if (attack)
        attack();
    // Comes after the blow, so that the choice takes its outcome into account.
    Unit->CheckTarget();
    co_await LocalMove(LeftHandSprite, kZero, back, engine::Ease::Flash).WaitForCompletion();
    // 3.
    co_await Rest(timing.rest);
}

engine::Routine Body::SwordSwing(std::function<void()> attack, Timing timing) {
    // The same scaled length serves every phase.
    const float phase = 0.2f * timing.scale;
    // 1.
    engine::Sequence swing = engine::Tweens::NewSequence();
    // Append queues the tweens one behind the other: the hand moves, then turns.
    swing.Append(LocalMove(RightHandSprite, {0.3f, -0.15f, 0}, phase, engine::Ease::InBack));
    swing.Append(LocalRotate(RightHandSprite, -60, phase, engine::Ease::InElastic));
    co_await swing.WaitForCompletion();
    // 2.
    if (attack)
        attack();
    Unit->CheckTarget();
    engine::Sequence back = engine::Tweens::NewSequence();
    back.Append(LocalMove(RightHandSprite, kZero, phase, engine::Ease::Flash));
    back.Append(LocalRotate(RightHandSprite, 0, phase, engine::Ease::Flash));
    co_await back.WaitForCompletion();
    // 3.
    co_await Rest(timing.rest);
}

engine::Routine Body::BowShot(std::function<void()> attack, Timing timing) {
    const float draw = 0.4f * timing.scale, release = 0.1f * timing.scale;
    // 1.
    WeaponProjectile* arrow = ObjectPooler::Get<WeaponProjectile>();
    // The arrow may be gone after any of the waits below, so it is fetched through this reference
    // again before each later use.
    engine::Ref<WeaponProjectile> arrowRef(arrow);
    _nockedArrow = arrowRef;
    if (arrow && arrow->SpriteRenderer() && Weapon->SpriteRenderer())
        arrow->SpriteRenderer()->SetSortingOrder(Weapon->SpriteRenderer()->SortingOrder() + 1);
    // 2. The drawing hand starts beside the bow hand.
    engine::Transform& left = LeftHandSprite->GetTransform();
    engine::Vector3 at = left.Position();
    // Shifts the left hand so that its slot ends 0.3 short of the right-hand slot in x. With the
    // slots at 0.2 and 1.0 the shift is 1.0 - 0.2 - 0.3 = 0.5, which puts the left one at 0.7.
    at.x += RightHandSlot->Position().x - LeftHandSlot->Position().x - 0.3f;
    left.SetPosition(at);
    // 3.
    if (arrow) {
        Gameplay::Unit* target = Unit->Target();
        // The arrow takes over the hit action, which this routine doesn't call itself. The target
        // is read once, here, and may be null.
        arrow->Setup(RightHandSlot->Position(), Weapon->ProjectileSprite(),
                     target ? &target->GetTransform() : nullptr, std::move(attack));
        arrow->GetTransform().SetParent(LeftHandSlot);
    }
    // 4.
    engine::Sequence pull = engine::Tweens::NewSequence();
    // The draw itself: the hand set beside the bow above returns to rest, carrying the arrow
    // parented to its slot.
    pull.Append(LocalMove(LeftHandSprite, kZero, draw, engine::Ease::InCirc));
    pull.Append(LocalMoveAndBack(RightHandSprite, {-0.15f, 0, 0}, release, engine::Ease::InOutElastic));
    co_await pull.WaitForCompletion();
    // 5.
    if (WeaponProjectile* nocked = arrowRef.Get()) {
        engine::Transform* spawn = Weapon->ProjectileSpawnPoint();
        // The new parent comes first because the tween's end is local: zero now means the spawn
        // point, or the weapon's own origin if it has none.
        nocked->GetTransform().SetParent(spawn ? spawn : &Weapon->GetTransform());
        engine::Tween settle = engine::Tweens::LocalMove(nocked->GetTransform(), kZero, release);
        settle.SetEase(engine::Ease::Flash);
        co_await settle.WaitForCompletion();
    }
    // 6. The blow lands when the arrow arrives.
    if (WeaponProjectile* loosed = arrowRef.Get()) {
        // Off the rig before it flies, or the fighter's moves and turns would drag it along.
        loosed->GetTransform().SetParent(nullptr);
        loosed->Move();
    }
    // From here the arrow is on its own: were it still recorded, ReleaseArrow would pool it in
    // mid-flight.
    _nockedArrow.Reset();
    // 7.
    co_await Rest(timing.rest);
}

// The blow comes after both phases, not between them as in the punch. An attack of 0.3 s halves
// each phase to 0.15, since 0.3 + 0.3 is the natural 0.6.
engine::Routine Body::StaffCast(std::function<void()> attack, Timing timing) {
    const float phase = 0.3f * timing.scale;
    // 1.
    co_await LocalMove(RightHandSprite, {0, 0.3f, 0}, phase, engine::Ease::InCirc).WaitForCompletion();
    // 2.
    co_await LocalMove(RightHandSprite, kZero, phase, engine::Ease::InElastic).WaitForCompletion();
    // 3. The target is not chosen anew here.
    if (attack)
        attack();
    co_await Rest(timing.rest);
}

// Has no end of its own and bobs until its routine is stopped. One deeper dip of 0.2 s comes
// first, then bobs of 0.6 s each.
engine::Routine Body::MovingHead() {
    // 1.
    co_await engine::NextFrame{};
    // 2.
    co_await LocalMoveAndBack(HeadSprite, {0, -0.15f, 0}, 0.1f, engine::Ease::InOutBounce)
        .WaitForCompletion();
    // 3., 4.
    while (true)
        co_await LocalMoveAndBack(HeadSprite, {0, 0.05f, 0}, 0.3f, engine::Ease::InOutBounce)
            .WaitForCompletion();
}

} // namespace Clutchbound::Gameplay
