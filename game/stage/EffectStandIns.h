/*
 * Pooled battle effects that put themselves back into their pool. The plain ones come from a macro
 * and differ only in name. A soul is told where to fly, raises its event on arrival and goes back
 * to the pool afterwards, while a coin is started through a static call that takes it from the
 * pool and hands it its path and callback. Whoever waits for a soul subscribes before starting the
 * flight, since going back to the pool drops the subscribers.
 */
#pragma once
// Stand-ins for the battle's pooled effects until their own classes arrive:
// the same names and interfaces, the least behaviour that keeps the stage
// honest (a soul flies and reports its arrival; a coin flies and reports its
// arrival). To be replaced by the effects' own files.
#include "core/FrameRoutineHelper.h"
#include "core/ObjectPooler.h"
#include "core/PooledObject.h"
#include "core/ToTarget.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Clutchbound::Gameplay {

// The name is pasted into the pool's name as text, so DieEffect gets
// "Clutchbound::Gameplay::DieEffect"; Add<Name> returns the object to the pool of its own type.
#define CLUTCHBOUND_PLAIN_EFFECT(Name)                                                                       \
    class Name : public Brindlecap::BCObjectPooler::PooledObject {                                           \
    public:                                                                                                  \
        static constexpr const char* kPoolName = "Clutchbound::Gameplay::" #Name;                            \
        const char* PoolName() const override { return kPoolName; }                                          \
        void OnGetFromPool() override {}                                                                     \
        void OnAddToPool() override {}                                                                       \
        void AddToPool() override { Brindlecap::BCObjectPooler::ObjectPooler::Add<Name>(this); }             \
    };

CLUTCHBOUND_PLAIN_EFFECT(DieEffect)
CLUTCHBOUND_PLAIN_EFFECT(HitBloodEffect)
CLUTCHBOUND_PLAIN_EFFECT(HitFlashEffect)
CLUTCHBOUND_PLAIN_EFFECT(HitMagicEffect)
#undef CLUTCHBOUND_PLAIN_EFFECT

class SoulEffect : public Brindlecap::BCObjectPooler::PooledObject {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::SoulEffect";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    // Subscribers belong to one flight; left in place, they would be called again when the next
    // user's soul arrives.
    void OnAddToPool() override { _onComplete.Clear(); }
    void AddToPool() override { Brindlecap::BCObjectPooler::ObjectPooler::Add<SoulEffect>(this); }
    engine::Event<>& OnComplete() { return _onComplete; }
    void Play(engine::Vector3 targetPosition) { StartRoutine(Flight(targetPosition)); }

private:
    // Arrival is reported after 0.5 s, but the soul stays out of the pool for another 500 ms. The
    // event must fire before AddToPool, which clears it.
    engine::Routine Flight(engine::Vector3 targetPosition) {
        engine::Tween move = engine::Tweens::Move(GetTransform(), targetPosition, 0.5f);
        move.SetEase(engine::Ease::OutSine);
        co_await move.WaitForCompletion();
        _onComplete.Invoke();
        co_await Brindlecap::BCHelpers::Methods::FrameRoutineHelper::WaitFor500MilliSeconds;
        AddToPool();
    }
    engine::Event<> _onComplete;
};

class CoinToUI : public Brindlecap::BCObjectPooler::ToTarget {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::CoinToUI";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override {}
    void AddToPool() override { Brindlecap::BCObjectPooler::ObjectPooler::Add<CoinToUI>(this); }
    static void Spawn(engine::Vector3 position, std::function<void()> onTarget) {
        CoinToUI* coin = Brindlecap::BCObjectPooler::ObjectPooler::Get<CoinToUI>();
        // Without a coin nothing flies and onTarget is never called, so it must carry only display
        // work; Minion::LootDrop credits the money beforehand.
        if (!coin)
            return;
        // The second point lies 3 units above the first: a coin from (2, 1) gets (2, 4).
        coin->Setup(position, position + engine::Vector3(0, 3, 0), std::move(onTarget));
        coin->Move();
    }
};

} // namespace Clutchbound::Gameplay
