#pragma once
// A headless battle stage for tests: the game's own stage layout, fighter
// template and effect pools, without the king unless a test asks, and
// fighter records made in code so that each test states the values it pins.
// Every blow and death the stage reports is recorded with its frame.
#include "core/ObjectPooler.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/SpawnArea.h"
#include "game/stage/StageBuilder.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/Unit.h"
#include "game/stage/UnitConfig.h"
#include "game/stage/Weapon.h"
#include "game/stage/WeaponProjectile.h"
#include "game/stage/effects/EffectContent.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace stage_test {

using namespace Clutchbound::Gameplay;
using Brindlecap::BCObjectPooler::ObjectPooler;
using Brindlecap::BCObjectPooler::ObjectPoolsSO;

class StageFixture : public ::testing::Test {
protected:
    explicit StageFixture(bool withKing = false) {
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        std::optional<EffectContent> effects = EffectContent::Load();
        EXPECT_TRUE(effects.has_value());
        // Both kinds of template, the effects' own and the stage's, are registered before the
        // pooler gets its collections and is initialised. Keep new registrations above that point
        // too.
        effects->RegisterPools();
        StageBuilder::RegisterPoolTemplates(effects->Arrow);
        std::optional<StageLayout> loaded = StageLayout::Load();
        EXPECT_TRUE(loaded.has_value());
        layout = std::move(*loaded);
        pooler = engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/effects"));
        pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/projectiles"));
        pooler->Initialize();
        parts = StageBuilder::Build(layout, withKing);
        stage = parts.Stage;
        // Names and the frame are taken as the event fires, so the entry stays readable after the
        // fighters in it are gone. The callback captures this, which ties the subscription to the
        // lifetime of the fixture.
        stage->BlowStruck().Add([this](const Blow& blow) {
            blows.push_back({Name(blow.Attacker), Name(blow.Target), blow.Damage, blow.Splash, Frame()});
        });
        stage->UnitDied().Add([this](Unit& unit, int coins) {
            deaths.push_back({Name(&unit), coins, Frame()});
        });
        // The count is read after this step, so Frame() starts from 0 when the test body begins.
        // If the count stands at 1 here, an event at count 31 is recorded as frame 30. Anything
        // reported during the step itself would still be measured from a _start of 0.
        run.Step();
        _start = engine::Time::FrameCount();
    }

    // A record of the given side with bare hands unless a weapon is given.
    std::shared_ptr<MinionConfig> Record(Faction side, int health = 100, int damage = 10,
                                         float attackPerSecond = 1, float range = 1, float speed = 1,
                                         std::shared_ptr<const WeaponConfig> weapon = nullptr) {
        auto record = std::make_shared<MinionConfig>();
        record->SetFaction(side);
        record->SetBaseHealth(health);
        record->SetBaseDamage(damage);
        record->SetAttackPerSecond(attackPerSecond);
        record->SetAttackRange(range);
        record->SetMoveSpeed(speed);
        record->SetWeapon(weapon ? weapon : StageRecords::Weapon("stage/weapons/fists"));
        // The ally health bar and the goblin sprites are used for either side, so a record's looks
        // say nothing about its faction.
        record->SetHealthBarConfig(StageRecords::HealthBar("stage/health_bar_ally"));
        record->SetSprites("fighters/goblin_head", "fighters/goblin_body", "fighters/goblin_hand",
                           "fighters/goblin_hand");
        // Spawn hands the stage a bare pointer, so the fixture keeps a share of the record here
        // and a test may drop its own.
        records.push_back(record);
        return record;
    }
    // The weapon comes back mutable, so a test can set further fields before passing it to Record.
    // The projectile sprite is filled in whatever the type, and fields not set here keep the
    // defaults of WeaponConfig.
    static std::shared_ptr<WeaponConfig>
    WeaponOf(WeaponConfig::WeaponType type,
             WeaponConfig::WeaponHoldType hold = WeaponConfig::WeaponHoldType::RightHand) {
        auto weapon = std::make_shared<WeaponConfig>();
        weapon->Type = type;
        weapon->HoldType = hold;
        weapon->Sprite = "weapons/sword";
        weapon->ProjectileSprite = "weapons/arrow";
        return weapon;
    }

    // Lets fighters stand anywhere, off the stage's band too: for tests that
    // pin a rule with positions of their own (a fight 8 units wide, a
    // sorting order at y = -0.0004).
    void Unbounded() { stage->SetBand({}, 0, 0, 0, layout.Rig.Radius); }

    // The record must outlive the minion, which holds for records made by Record. The name is
    // applied only once SpawnMinion has returned, so it shows in blows and deaths from then on; an
    // empty one leaves the name the stage gave.
    Minion* Spawn(const std::shared_ptr<MinionConfig>& record, float x, float y = 1.75f,
                  std::string name = {}) {
        Minion* minion = stage->SpawnMinion(record.get(), {x, y, 0});
        if (!name.empty())
            minion->GetGameObject().SetName(std::move(name));
        return minion;
    }

    // A blow may carry no attacker; a null unit is written as "none" rather than dereferenced.
    static std::string Name(const Unit* unit) { return unit ? unit->GetGameObject().Name() : "none"; }
    int Frame() const { return static_cast<int>(engine::Time::FrameCount() - _start); }

    // The callbacks fill this and DeathSeen by position, so the order of the fields must match the
    // braces in the constructor.
    struct BlowSeen {
        std::string attacker, target;
        int damage;
        bool splash;
        int frame;
    };
    struct DeathSeen {
        std::string unit;
        int coins;
        int frame;
    };

    // Before the runner: the records outlive the fighters the engine tears down.
    std::vector<std::shared_ptr<MinionConfig>> records;
    // Being a member, the runner exists before the constructor body creates its first game object.
    engine::HeadlessRunner run{1};
    engine::LogCapture log;
    StageLayout layout;
    ObjectPooler* pooler = nullptr;
    StageParts parts;
    StageManager* stage = nullptr;
    std::vector<BlowSeen> blows;
    std::vector<DeathSeen> deaths;

private:
    // Stays 0 until the last line of the constructor sets it.
    uint64_t _start = 0;
};

} // namespace stage_test
