#include "Minion.h"

#include "SpawnArea.h"
#include "StageManager.h"
#include "core/FrameRoutineHelper.h"
#include "core/Math.h"
#include "core/ObjectPooler.h"
#include "data/LocalDataManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/effects/CoinCounter.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/CombatEffects.h"
#include "game/stage/effects/SoulArrivals.h"
#include "game/stage/effects/SoulEffect.h"

#include <cmath>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCObjectPooler::ObjectPooler;

namespace {

// Where a teleport's soul puts its minion down. The soul's arrival action
// and the teleport routine share it, and either may end first (a teleport
// replaced mid-flight still lands where its soul flies): it is used again
// once neither needs it, so that a teleport allocates nothing.
struct Landing {
    engine::Ref<Minion> minion;
    engine::Vector3 point;
    engine::Ref<SoulEffect> soul; // its arrival action may still run
    bool arrived = false;
    bool awaited = false; // the teleport routine still waits for it

    void Arrive() {
        if (Minion* alive = minion.Get()) {
            // Down on a free spot, or out of the collisions until it has one.
            if (StageManager* stage = StageManager::Instance())
                stage->Land(*alive, point);
            else
                alive->GetTransform().SetPosition(point);
        }
        arrived = true;
        soul.Reset();
    }
    bool Free() const { return !awaited && !SoulInFlight(soul); }
};

// Held in the teleport routine's frame: a stopped routine no longer waits.
struct AwaitedLanding {
    Landing& landing;
    explicit AwaitedLanding(Landing& l) : landing(l) { landing.awaited = true; }
    ~AwaitedLanding() { landing.awaited = false; }
    AwaitedLanding(const AwaitedLanding&) = delete;
    AwaitedLanding& operator=(const AwaitedLanding&) = delete;
};

} // namespace

// The cast gives null for another kind of record and also when no record is set.
const Gameplay::MinionConfig* Minion::MinionConfig() const {
    return dynamic_cast<const Gameplay::MinionConfig*>(Config());
}

int Minion::Boost(float rate, int value) {
    return Brindlecap::BCHelpers::Methods::Math::SaturatedInt(
        std::nearbyint(rate * static_cast<float>(value)));
}

int Minion::HeathBoost() const {
    if (Config()->Faction() != Faction::Player)
        return 0;
    // Without an upgrade manager the rate is 0, and so is the boost.
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    return Boost(upgrades ? upgrades->MinionHealthBoostRate() : 0, Config()->Health());
}

int Minion::DamageBoost() const {
    if (Config()->Faction() != Faction::Player)
        return 0;
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    return Boost(upgrades ? upgrades->MinionDamageBoostRate() : 0, Config()->Damage());
}

engine::Routine Minion::BehaviourOrder() {
    // The walk begins only after the common behaviour has run to its end.
    co_await Unit::BehaviourOrder();
    co_await MoveBehaviour();
}

void Minion::OnDie() {
    const Gameplay::MinionConfig* record = MinionConfig();
    // No minion record means no coins, and a negative count is reported as 0 below.
    const int coins = record ? record->CoinsOnDeath() : 0;
    StageManager* stage = StageManager::Instance();
    if (stage)
        stage->UnitDied().Invoke(*this, coins > 0 ? coins : 0);
    // 1. On the game driver, so that it outlives the minion.
    if (coins > 0 && stage)
        stage->DriverHost().StartRoutine(LootDrop(coins, GetTransform().Position(), _coinSound));
    // 2.
    Unit::OnDie();
}

void Minion::RemoveFromPlay() {
    if (engine::Template::IdOf(GetGameObject()) == 0) {
        Unit::RemoveFromPlay();
        return;
    }
    engine::ObjectPool<Minion>::Current().Return(*this);
}

void Minion::OnParked() {
    ResetForReuse();
    // A teleport of the last life runs on, on the stage, for its own soul.
    _teleportRoutine = {};
}

// Static, with its arguments by value: the routine keeps its own copies and never touches the dead
// minion.
engine::Routine Minion::LootDrop(int coins, engine::Vector3 at, std::string coinSound) {
    // 1. The coins are owned from now on, whatever becomes of the flying ones.
    if (LocalDataManager* data = LocalDataManager::Instance(); data && data->UserData()) {
        data->UserData()->GainCoins(coins);
        data->Save();
    }
    // 2.
    engine::Ref<StageManager> stage(StageManager::Instance());
    // The wait comes first, so 3 coins leave at about 0.1, 0.2 and 0.3 s.
    for (int i = 1; i <= coins; ++i) {
        co_await FrameRoutineHelper::WaitFor100MilliSeconds;
        CoinToUI::Spawn(at, [stage] {
            if (CoinCounter* counter = CoinCounter::Find())
                counter->Adjust(1, false);
            if (StageManager* alive = stage.Get())
                alive->CoinArrived().Invoke();
        });
        if (!coinSound.empty())
            engine::SoundManager::Play(coinSound, 0.25f, engine::SoundTrack::UI);
    }
}

engine::RoutineHandle Minion::Teleport() {
    StageManager* stage = StageManager::Instance();
    if (!stage)
        return {};
    // Stopped first, so that an older teleport cannot show the minion while the new soul is still
    // flying.
    stage->StopRoutine(_teleportRoutine);
    _teleportRoutine = stage->StartRoutine(TeleportRoutine());
    return _teleportRoutine;
}

engine::Routine Minion::TeleportRoutine() {
    engine::Ref<Minion> self(this);
    StageManager* stage = StageManager::Instance();
    // 1.
    SoulEffect* soul = ObjectPooler::Get<SoulEffect>();
    // 2. Short reach lands further forward, long reach further back.
    engine::Vector3 point = GetTransform().Position();
    if (Config()->Faction() == Faction::Player) {
        if (SpawnArea* area = stage->AllySpawnArea())
            point = area->GetRandomPoint() + engine::Vector3(2 - Config()->AttackRange(), 0, 0);
    } else if (SpawnArea* area = stage->EnemySpawnArea()) {
        point = area->GetRandomPoint();
    }
    // The soul flies to where the minion can stand: inside the stage's band.
    point = stage->KeepInside(point);
    // 3. The arrival action holds one pointer, which std::function keeps
    // without a heap copy.
    Landing& landing = SoulArrivals<Landing>::Current().Take();
    AwaitedLanding awaited(landing);
    landing.minion = self;
    landing.point = point;
    if (soul) {
        soul->GetTransform().SetPosition(GetTransform().Position());
        landing.soul = soul;
        Landing* arrival = &landing;
        soul->OnComplete().Add([arrival] { arrival->Arrive(); });
        soul->Play(point);
    } else {
        landing.Arrive();
    }
    // 4.
    Hide(true);
    // 5.
    // A plain pointer into the landing: the wait's own copy must own
    // nothing (GCC 12 destroys a co_await operand's temporaries twice).
    const bool* arrived = &landing.arrived;
    co_await engine::WaitUntil{[arrived] { return *arrived; }};
    // 6.
    if (Minion* minion = self.Get()) {
        minion->CheckSpriteOrder();
        minion->Hide(false);
    }
}

} // namespace Clutchbound::Gameplay
