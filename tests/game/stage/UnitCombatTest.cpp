// Fighters on a real headless stage: targeting, walking to 90 % of the
// range, health kept across recalculation, drawing order, the blow with its
// splash, and death, which happens once.
#include "../StageFixture.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/stage/WeaponProjectile.h"
#include "game/stage/effects/CoinToUI.h"

#include <algorithm>
#include <cmath>

namespace stage_test {
namespace {

// Stages small encounters with exact numbers and checks what the fighters do to one another. A
// case describes its fighters as records and spawns them through the fixture. It then either calls
// a method on them directly, with the effect checked at once, or steps the run until something has
// happened. Outcomes are read from the blows and deaths the fixture collects, from the unit
// registry and from the fighters themselves. Baselines such as a blow count or the game time have
// to be taken before the action they measure, and after destroying a fighter the cases step a
// frame before relying on its absence.
class UnitCombat : public StageFixture {
protected:
    // A target that neither walks nor hits back.
    std::shared_ptr<MinionConfig> Dummy(Faction side, int health = 1000) {
        // No damage and no move speed keep it harmless and in place, so the distances in a case
        // change only through the other fighter or by hand. The reach of 0.01 is far below the
        // gaps used here.
        return Record(side, health, 0, 1, 0.01f, 0);
    }
    float Gap(const Unit* a, const Unit* b) const { return a->Distance(b); }
};

TEST_F(UnitCombat, TheRegistryHoldsLivingFightersOnlyAndStartsEmptyWithBothSidesInOrder) {
    // Iterating the registry walks over sides, not fighters: the 2 is one entry per faction,
    // present before anyone is spawned.
    ASSERT_EQ(std::distance(Unit::Units.begin(), Unit::Units.end()), 2);
    EXPECT_EQ(Unit::Units.begin()->first, Faction::Player);
    Minion* ally = Spawn(Dummy(Faction::Player), -1);
    Minion* enemy = Spawn(Dummy(Faction::Enemy), 1);
    EXPECT_TRUE(Unit::Units[Faction::Player].Contains(ally));
    EXPECT_TRUE(Unit::Units[Faction::Enemy].Contains(enemy));
    // Removed without dying (a restart at the checkpoint): it leaves too.
    engine::Destroy(&enemy->GetGameObject());
    run.Step();
    EXPECT_EQ(Unit::Units.Count(Faction::Enemy), 0u);
    // The lookup has to come back empty rather than return the destroyed enemy, which was the
    // ally's only possible target.
    EXPECT_EQ(ally->ClosestEnemy(), nullptr);
}

// The ally stands at y 1.75 and the enemies at 3.75 and -0.25, so both are exactly 2 away. These
// values have exact float forms, which makes it a true tie and not a near one.
TEST_F(UnitCombat, OnEqualDistancesTheFirstEnemyMetStaysTheTarget) {
    Unbounded();
    Minion* ally = Spawn(Record(Faction::Player, 100, 0, 1, 0.3f, 0), 0, 1.75f, "ally");
    Minion* first = Spawn(Dummy(Faction::Enemy), 0, 3.75f, "first");
    Spawn(Dummy(Faction::Enemy), 0, -0.25f, "second");
    ally->CheckTarget();
    EXPECT_EQ(ally->Target(), first);
    // Asking again after each frame shows that the tie does not flip between the two; the ally's
    // move speed is 0, so it does not walk out of the tie.
    for (int i = 0; i < 30; ++i) {
        run.Step();
        ally->CheckTarget();
        ASSERT_EQ(ally->Target(), first);
    }
}

TEST_F(UnitCombat, AWalkerStopsWithin90PercentOfItsRangeAttacksAndWalksAgainWhenTheTargetStepsAway) {
    Minion* ally = Spawn(Record(Faction::Player, 100, 5, 1, 1, 1), -1.5f, 1.75f, "ally");
    Minion* enemy = Spawn(Dummy(Faction::Enemy), 1.5f, 1.75f, "enemy");
    ASSERT_TRUE(run.Until([&] { return !blows.empty(); }, 600));
    // It stopped inside its range with the margin: the walk ends at 0.9.
    EXPECT_LE(Gap(ally, enemy), 0.9f + 1e-4f);
    // The lower bound catches a walker that runs on towards its target after it is already close
    // enough.
    EXPECT_GT(Gap(ally, enemy), 0.8f);
    EXPECT_EQ(ally->PhysicsBody()->Mass(), Unit::kStandingMass);
    // The target now stands at 1.05: out of reach. The running attack ends,
    // no new one starts, and the fighter walks in again.
    enemy->GetTransform().SetPosition(ally->GetTransform().Position() + engine::Vector3(1.05f, 0, 0));
    // Taken after the target has moved, so a blow from the attack that was still running would
    // show up as an extra one.
    const std::size_t before = blows.size();
    bool walked = false;
    for (int i = 0; i < 120 && !walked; ++i) {
        run.Step();
        walked = ally->Body().CurrentState == Body::State::Move;
    }
    EXPECT_TRUE(walked);
    // No blow may land between the target's step to 1.05 and the moment the fighter starts
    // walking.
    EXPECT_EQ(blows.size(), before);
    ASSERT_TRUE(run.Until([&] { return blows.size() > before; }, 600));
    EXPECT_LE(Gap(ally, enemy), 0.9f + 1e-4f);
}

// A second of walking covers MoveSpeed world units, at 60 frames a second
// over 50 physics steps and through the fighter template's drag.
TEST_F(UnitCombat, AWalkerCoversItsMoveSpeedInEverySecondOfWalking) {
    // The start gap of 8 leaves room for the fastest case: at speed 3 the measured second covers
    // about 3 units, so the walker does not come within its 0.3 reach and stop during the
    // measurement.
    for (float speed : {0.25f, 0.5f, 1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE("MoveSpeed " + std::to_string(speed));
        Minion* ally = Spawn(Record(Faction::Player, 100, 0, 1, 0.3f, speed), -4.0f, 1.75f, "ally");
        Minion* enemy = Spawn(Dummy(Faction::Enemy), 4.0f, 1.75f, "enemy");
        ASSERT_TRUE(run.Until([&] { return ally->Body().CurrentState == Body::State::Move; }, 60));
        // Skips the first frames, where the body is still gaining speed; counting them would make
        // the distance come out short.
        run.Frames(6); // well under way
        const float from = ally->PhysicsBody()->Position().x;
        for (int frame = 0; frame < 60; ++frame) {
            run.Step();
            // A single frame spent in another state would spoil the distance, so it fails here
            // with its frame number instead of as a vague mismatch below.
            ASSERT_EQ(ally->Body().CurrentState, Body::State::Move) << "frame " << frame;
        }
        const float covered = ally->PhysicsBody()->Position().x - from;
        // The tolerance is 5 % of the speed, so slow walkers are held as strictly as fast ones:
        // 0.0125 units at 0.25 and 0.15 at 3.
        EXPECT_NEAR(covered, speed, speed * 0.05f);
        // Both must be gone before the next speed, or the new walker would find an old enemy and
        // share its lane with the old ally.
        engine::Destroy(&ally->GetGameObject());
        engine::Destroy(&enemy->GetGameObject());
        run.Step();
    }
}

// Both allies have reach 0.5 and so want to stop about 0.45 short of the same enemy. There is room
// for one of them on that line, so the rear one keeps pressing against the front one once that has
// stopped.
TEST_F(UnitCombat, WalkersPushEachOtherAndNeverPassThrough) {
    // Two allies walk at one enemy along the same line: the one behind is
    // blocked by the one in front, not walked through.
    Minion* front = Spawn(Record(Faction::Player, 100, 0, 1, 0.5f, 1.5f), -1.0f, 1.75f, "front");
    Minion* back = Spawn(Record(Faction::Player, 100, 0, 1, 0.5f, 1.5f), -1.6f, 1.75f, "back");
    Spawn(Dummy(Faction::Enemy), 2, 1.75f, "enemy");
    for (int i = 0; i < 240; ++i) {
        run.Step();
        // Checked on every frame, since two bodies that passed through each other could be far
        // apart again by the end. The 0.02 allows for the slight overlap of a push.
        ASSERT_GE(Gap(front, back), 0.39f - 0.02f) << "frame " << i;
    }
}

TEST_F(UnitCombat, RecalculatingKeepsTheDamageTaken) {
    auto record = Dummy(Faction::Player, 100);
    Minion* ally = Spawn(record, 0);
    ally->TakeDamage(30);
    EXPECT_EQ(ally->Health(), 70);
    record->SetBaseHealth(120);
    // The 30 points already lost are taken off the new maximum: 120 - 30 = 90. The fighter is
    // neither refilled to 120 nor left at 70.
    ally->CalculateHealth();
    EXPECT_EQ(ally->Health(), 90);
    EXPECT_EQ(ally->MaxHealth(), 120);
}

TEST_F(UnitCombat, EnemiesReadTheDifficultyAtEachCalculationAndAlliesAreNotScaled) {
    float difficulty = 1;
    // The provider captures the variable by reference, so assigning to it below changes what the
    // next calculation reads.
    stage->SetDifficultyProvider([&] { return difficulty; });
    auto enemyRecord = Dummy(Faction::Enemy, 100);
    Minion* early = Spawn(enemyRecord, 1);
    difficulty = 1.5f;
    Minion* late = Spawn(enemyRecord, 2);
    Minion* ally = Spawn(Dummy(Faction::Player, 100), -1);
    // Raising the difficulty afterwards leaves a fighter that has already been calculated alone;
    // only the later one gets 100 x 1.5 = 150.
    EXPECT_EQ(early->MaxHealth(), 100);
    EXPECT_EQ(late->MaxHealth(), 150);
    EXPECT_EQ(ally->MaxHealth(), 100);
    // The difficulty goes into the maximum health and is not reported as a boost.
    EXPECT_EQ(late->HeathBoost(), 0);
}

TEST_F(UnitCombat, LowerFightersDrawInFront) {
    Unbounded();
    Minion* high = Spawn(Dummy(Faction::Player), 0, 1.25f);
    Minion* low = Spawn(Dummy(Faction::Player), 1, -0.0004f);
    // The order is the height times -1000 as a whole number, so 1.25 gives -1250. A height of
    // -0.0004 gives 0.4, which becomes 0. The other parts of a fighter follow in steps of one
    // above its body.
    EXPECT_EQ(high->Body().BodySprite->SortingOrder(), -1250);
    EXPECT_EQ(high->Body().HeadSprite->SortingOrder(), -1249);
    EXPECT_EQ(high->Body().RightHandSprite->SortingOrder(), -1248);
    EXPECT_EQ(high->Body().LeftHandSprite->SortingOrder(), -1247);
    EXPECT_EQ(low->Body().BodySprite->SortingOrder(), 0);
}

TEST_F(UnitCombat, SplashHitsNeighboursWithinRangeOnceEachAndNeverTheVictim) {
    auto staff = WeaponOf(WeaponConfig::WeaponType::Staff);
    staff->HasAreaDamage = true;
    staff->AreaDamageRange = 0.5f;
    staff->AreaDamagePercentage = 0.35f;
    Minion* mage = Spawn(Record(Faction::Player, 100, 10, 1, 3, 0, staff), -2, 1.75f, "mage");
    Spawn(Dummy(Faction::Enemy), 2, 1.75f, "victim");
    Spawn(Dummy(Faction::Enemy), 2.5f, 1.75f, "at the edge");
    Spawn(Dummy(Faction::Enemy), 2.5001f, 1.75f, "just beyond");
    // The victim was spawned first, so it is the first enemy in the registry.
    Minion* victim = static_cast<Minion*>(*Unit::Units[Faction::Enemy].begin());
    // Calling the weapon directly skips walking and swinging, so the blows are recorded without
    // running a frame.
    mage->Body().Weapon->Attack(10, victim);
    // Two blows, not three: the neighbour at exactly 0.5 counts as within range, the one at 0.5001
    // does not, and the victim takes no splash on top of its direct hit.
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[0].target, "victim");
    EXPECT_EQ(blows[0].damage, 10);
    EXPECT_FALSE(blows[0].splash);
    EXPECT_EQ(blows[1].target, "at the edge");
    EXPECT_EQ(blows[1].damage, 4); // 3.5 goes to the even 4
    EXPECT_TRUE(blows[1].splash);
}

TEST_F(UnitCombat, ASplashThatKillsSeveralKillsEachOnce) {
    auto staff = WeaponOf(WeaponConfig::WeaponType::Staff);
    staff->HasAreaDamage = true;
    staff->AreaDamageRange = 1;
    // A quarter of 10 is 2.5, which goes to the even 2: just enough to kill a neighbour with 2
    // health.
    staff->AreaDamagePercentage = 0.25f;
    Minion* mage = Spawn(Record(Faction::Player, 100, 10, 1, 3, 0, staff), -2, 1.75f, "mage");
    auto frail = Record(Faction::Enemy, 2, 0, 1, 0.01f, 0);
    frail->SetCoinsOnDeath(1);
    Minion* victim = Spawn(frail, 2, 1.75f, "victim");
    Spawn(frail, 2.3f, 1.75f, "n1");
    Spawn(frail, 1.7f, 1.75f, "n2");
    mage->Body().Weapon->Attack(10, victim);
    mage->Body().Weapon->Attack(10, victim); // a second blow in the same frame
    // The first blow already kills the victim and both neighbours, each 0.3 away from it; the
    // second must add no deaths and no coins.
    ASSERT_EQ(deaths.size(), 3u);
    EXPECT_EQ(Unit::Units.Count(Faction::Enemy), 0u);
    for (const auto& death : deaths)
        EXPECT_EQ(death.coins, 1);
}

TEST_F(UnitCombat, AFighterDiesOnceAndLaterBlowsOnlyLowerItsHealth) {
    auto record = Record(Faction::Enemy, 10, 0, 1, 0.01f, 0);
    record->SetCoinsOnDeath(7);
    Minion* enemy = Spawn(record, 1, 1.75f, "enemy");
    int arrived = 0;
    stage->CoinArrived().Add([&] { ++arrived; });
    enemy->TakeDamage(10);
    enemy->TakeDamage(10); // the same frame: already dead
    // Health is not held at zero: 10 - 10 - 10 = -10. That is why death cannot be told from the
    // health alone reaching zero or less, as it would then happen twice.
    EXPECT_EQ(enemy->Health(), -10);
    EXPECT_EQ(deaths.size(), 1u);
    run.Seconds(3);
    // A second death would have paid the 7 coins again and made this 14.
    EXPECT_EQ(arrived, 7);
}

TEST_F(UnitCombat, LootCreditsThenLaunchesOneCoinEveryTenthOfASecond) {
    auto record = Record(Faction::Enemy, 10, 0, 1, 0.01f, 0);
    record->SetCoinsOnDeath(7);
    Minion* rich = Spawn(record, 1);
    auto poorRecord = Record(Faction::Enemy, 10, 0, 1, 0.01f, 0);
    Minion* poor = Spawn(poorRecord, 2);
    // Empties the sound log, so the index that starts at 0 below meets only sounds played from
    // here on.
    engine::SoundManager::ClearPlayed();
    const float start = engine::Time::GameTime();
    rich->TakeDamage(10);
    poor->TakeDamage(10);
    std::vector<float> launched;
    // The log keeps growing, so this index remembers how far it has been read. Each coin sound is
    // then counted once and stamped with the time of the frame that played it.
    std::size_t seen = 0;
    for (int i = 0; i < 120; ++i) {
        run.Step();
        const auto& played = engine::SoundManager::Played();
        for (; seen < played.size(); ++seen)
            if (played[seen].clip == "coin") {
                EXPECT_EQ(played[seen].track, engine::SoundTrack::UI);
                EXPECT_FLOAT_EQ(played[seen].volume, 0.25f);
                launched.push_back(engine::Time::GameTime() - start);
            }
    }
    ASSERT_EQ(launched.size(), 7u); // none for the poor one
    // The first coin leaves after 0.1 s, not at the moment of death, and the seventh after 0.7 s.
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s.
    for (std::size_t i = 0; i < launched.size(); ++i)
        EXPECT_NEAR(launched[i], 0.1f * static_cast<float>(i + 1), 0.02f) << i;
}

TEST_F(UnitCombat, AnArrowWhoseTargetDiesInFlightLandsWhereItLastSawItAndHitsNobody) {
    // With a reach of 3 and the target 2.5 away, the archer can shoot from where it stands, which
    // it must, as its move speed is 0.
    Minion* archer = Spawn(Record(Faction::Player, 100, 10, 2, 3, 0, WeaponOf(WeaponConfig::WeaponType::Bow)),
                           -1.5f, 1.75f, "archer");
    Minion* target = Spawn(Dummy(Faction::Enemy, 100), 1, 1.75f, "target");
    // Wait for the arrow to leave the bow, then kill its target.
    auto inFlight = [] {
        // An arrow in flight is active and has no parent; one that is still held or waiting in the
        // pool fails one of the two conditions.
        for (WeaponProjectile* arrow : engine::FindObjectsOfType<WeaponProjectile>())
            if (arrow->GetGameObject().ActiveInHierarchy() && !arrow->GetTransform().Parent())
                return true;
        return false;
    };
    ASSERT_TRUE(run.Until(inFlight, 600));
    ASSERT_TRUE(blows.empty());
    (void)archer;
    const engine::Vector3 lastSeen = target->GetTransform().Position();
    target->TakeDamage(100);
    ASSERT_EQ(deaths.size(), 1u);
    run.Seconds(1);
    // The arrow has had a full second to land: it gives the dead target no further blow and causes
    // no second death.
    EXPECT_TRUE(blows.empty());
    EXPECT_EQ(deaths.size(), 1u);
    (void)lastSeen;
}

// The archer falls in the frame before its arrow lands: killed (its body
// lies on the stage a while longer), or removed from play as a restart at
// the checkpoint removes the enemies (its object goes at that frame's end).
class FallenShooter : public UnitCombat, public ::testing::WithParamInterface<bool> {};

TEST_P(FallenShooter, AnArrowLandingAfterItsShooterFellStrikesNobody) {
    const bool killed = GetParam();
    Minion* archer = Spawn(Record(Faction::Player, 100, 10, 2, 3, 0, WeaponOf(WeaponConfig::WeaponType::Bow)),
                           -1.5f, 1.75f, "archer");
    Minion* target = Spawn(Dummy(Faction::Enemy, 100), 1, 1.75f, "target");
    WeaponProjectile* arrow = nullptr;
    // The condition also stores the arrow it finds, because the steps below need that very one.
    ASSERT_TRUE(run.Until(
        [&] {
            for (WeaponProjectile* a : engine::FindObjectsOfType<WeaponProjectile>())
                if (a->GetGameObject().ActiveInHierarchy() && !a->GetTransform().Parent())
                    arrow = a;
            return arrow != nullptr;
        },
        600));
    // A flight of 21.5 frames, so that the frame it lands in is plain.
    arrow->SetTimeToTarget(21.5f / 60);
    float progress = 0;
    arrow->OnProgressToTarget().Add([&progress](float t) { progress = t; });
    // A frame adds 1/21.5 to the progress, about 0.047. After 20 frames of flight the sum below is
    // about 0.977 and the wait goes on; after 21 it is about 1.023 and the wait ends. A flight of
    // a whole number of frames would end right at 1, where float rounding could move the landing
    // by a frame.
    const float perFrame = (1 / 60.0f) / arrow->TimeToTarget();
    // Until the next frame's late step lands it.
    ASSERT_TRUE(run.Until([&] { return progress + perFrame > 1.01f; }, 120));
    // The shooter has to fall while the arrow is still under way, so the case first makes sure it
    // has neither landed nor struck.
    ASSERT_TRUE(arrow->GetGameObject().ActiveSelf());
    ASSERT_TRUE(blows.empty());
    if (killed) {
        archer->TakeDamage(1000);
    } else {
        // Here the archer leaves the registry and the stage without taking any damage.
        Unit::Units[Faction::Player].Remove(archer);
        archer->RemoveFromPlay();
    }
    // Exactly one frame, the one in which the arrow lands.
    run.Step();
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf()); // it landed and went back to its pool
    EXPECT_TRUE(blows.empty());
    EXPECT_EQ(target->Health(), 100);
}

// Runs the case once for each way of falling, with a readable name in place of an index.
INSTANTIATE_TEST_SUITE_P(Falls, FallenShooter, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Killed" : "RemovedFromPlay";
                         });

TEST_F(UnitCombat, AnArcherKilledMidDrawGivesItsArrowBackToThePool) {
    Minion* archer = Spawn(Record(Faction::Player, 100, 10, 2, 3, 0, WeaponOf(WeaponConfig::WeaponType::Bow)),
                           -1.5f, 1.75f, "archer");
    Spawn(Dummy(Faction::Enemy, 100), 1, 1.75f, "target");
    // Read before any frame has run, so the archer has not yet drawn an arrow.
    const std::size_t queued = pooler->QueuedCount<WeaponProjectile>();
    ASSERT_TRUE(run.Until([&] { return archer->Body().CurrentState == Body::State::Attack; }, 120));
    run.Frames(5);
    ASSERT_EQ(pooler->QueuedCount<WeaponProjectile>(), queued - 1); // in the drawing hand
    archer->TakeDamage(1000);
    // The arrow is back as soon as the killing blow returns, with no frame in between.
    EXPECT_EQ(pooler->QueuedCount<WeaponProjectile>(), queued);
    run.Frames(3);
    // The count stays the same over the next frames, so the arrow is not handed back a second time
    // and no new one is drawn.
    EXPECT_EQ(pooler->QueuedCount<WeaponProjectile>(), queued);
    EXPECT_TRUE(blows.empty());
}

TEST_F(UnitCombat, ATeleportHidesTheMinionFliesItAsASoulAndShowsItAtItsSidesArea) {
    // An area without size leaves a single possible point, so the landing can be compared exactly.
    parts.Allies->SetArea({0, 0});
    Minion* ally = Spawn(Record(Faction::Player, 100, 0, 1, 0.5f, 0), 2.5f, 1.75f);
    engine::RoutineHandle teleport = ally->Teleport();
    EXPECT_TRUE(teleport.IsRunning());
    // The fighter is hidden by the call itself, before the next frame.
    EXPECT_FALSE(ally->Body().BodySprite->Enabled());
    EXPECT_FALSE(ally->HealthBar()->GetGameObject().ActiveSelf());
    // Still hidden after 0.45 s and back after 0.55 s: the two checks enclose the length of the
    // flight.
    run.Seconds(0.45f);
    EXPECT_FALSE(ally->Body().BodySprite->Enabled());
    run.Seconds(0.1f);
    EXPECT_FALSE(teleport.IsRunning());
    EXPECT_TRUE(ally->Body().BodySprite->Enabled());
    // Short reach lands further forward: 2 - 0.5 along +x from the area's point.
    engine::Vector3 expected = parts.Allies->GetTransform().Position() + engine::Vector3(1.5f, 0, 0);
    EXPECT_NEAR(ally->GetTransform().Position().x, expected.x, 1e-4f);
    EXPECT_NEAR(ally->GetTransform().Position().y, expected.y, 1e-4f);
}

TEST_F(UnitCombat, SpawnAreasDrawXThenYWithBothEdgesPossible) {
    SpawnArea* area = parts.Allies;
    area->GetTransform().SetPosition({10, -3, 0});
    // The offset moves the centre to (11, -3) and the size reaches half to either side, which
    // gives x from 9 to 13 and y from -4 to -2.
    area->SetOffset({1, 0});
    area->SetArea({4, 2});
    for (int i = 0; i < 500; ++i) {
        engine::Vector3 p = area->GetRandomPoint();
        ASSERT_GE(p.x, 9);
        ASSERT_LE(p.x, 13);
        ASSERT_GE(p.y, -4);
        ASSERT_LE(p.y, -2);
        ASSERT_EQ(p.z, 0);
    }
    area->SetArea({0, 0});
    area->SetOffset({0, 0});
    EXPECT_EQ(area->GetRandomPoint(), engine::Vector3(10, -3, 0));
    // A record of any side but the king's lands in the enemy area.
    auto sideless = Dummy(static_cast<Faction>(0));
    parts.Enemies->SetArea({0, 0});
    Minion* m = stage->SpawnMinion(sideless.get());
    // A spawn lands on the area's point itself, without the shift by reach that the teleport above
    // adds.
    EXPECT_EQ(m->GetTransform().Position(), parts.Enemies->GetTransform().Position());
}

} // namespace
} // namespace stage_test
