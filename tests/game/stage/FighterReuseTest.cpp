// Fighters are kept for reuse: a minion that died or left the stage comes
// back from its template's pool. A kept one must come back exactly as a new
// one, whatever its last life left on it, and a fight of kept fighters must
// go blow for blow as the same fight of new ones.
#include "../StageFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "game/stage/FighterTemplate.h"
#include "game/stage/effects/SoulEffect.h"

#include <cstdio>
#include <functional>
#include <utility>

namespace stage_test {
namespace {

using Strings = std::vector<std::string>;

std::string Text(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}
std::string Text(engine::Vector3 v) {
    return Text(v.x) + "," + Text(v.y) + "," + Text(v.z);
}
std::string Text(engine::Vector2 v) {
    return Text(v.x) + "," + Text(v.y);
}

std::string NameOf(const Unit* unit) {
    return unit ? unit->GetGameObject().Name() : "none";
}

// Every object under a fighter as drawing and play see it (a replaced
// weapon on its way out is not).
void Describe(Strings& out, const std::string& path, const engine::GameObject& go) {
    if (go.IsDestroying())
        return;
    const engine::Transform& t = go.GetTransform();
    out.push_back(path + (go.ActiveSelf() ? " active" : " inactive") + " at " + Text(t.LocalPosition()) +
                  " turned " + Text(t.LocalRotation()) + " scaled " + Text(t.LocalScale()) + " layer " +
                  std::to_string(go.Layer()));
    if (auto* r = go.GetComponent<engine::SpriteRenderer>()) {
        const engine::Color c = r->Color();
        out.push_back(path + " sprite " + (r->Sprite() ? r->Sprite()->Name() : "none") + " colour " +
                      Text(c.r) + "," + Text(c.g) + "," + Text(c.b) + "," + Text(c.a) + " order " +
                      std::to_string(r->SortingOrder()) + " size " + Text(r->Size()) +
                      (r->Enabled() ? " on" : " off"));
    }
    if (auto* bar = go.GetComponent<engine::ProgressBar>())
        out.push_back(path + " bar " + Text(bar->Fraction()) + " fill " + Text(bar->ShownFill()) + " trail " +
                      Text(bar->ShownTrail()));
    if (auto* weapon = go.GetComponent<Weapon>())
        out.push_back(path + " weapon " + std::to_string(static_cast<int>(weapon->Type())) +
                      (weapon->SpriteRenderer() ? " drawn" : " bare"));
    for (const engine::Transform* child : t.Children())
        Describe(out, path + "/" + child->GetGameObject().Name(), child->GetGameObject());
}

Strings StateOf(const Minion& m) {
    Strings out;
    Describe(out, m.GetGameObject().Name(), m.GetGameObject());
    out.push_back("health " + std::to_string(m.Health()) + "/" + std::to_string(m.MaxHealth()) + " damage " +
                  std::to_string(m.Damage()) + (m.IsDead() ? " dead" : " alive") + " target " +
                  NameOf(m.Target()));
    const Body& body = m.Body();
    out.push_back("state " + std::to_string(static_cast<int>(body.CurrentState)) + " behaviour " +
                  (m.BehaviorRoutine().IsRunning() ? "running" : "stopped") + " motion " +
                  (body.AnimationRoutine().IsRunning() ? "running" : "stopped"));
    if (const engine::Rigidbody2D* rb = m.PhysicsBody())
        out.push_back("body at " + Text(rb->Position()) + " moving " + Text(rb->Velocity()) + " mass " +
                      Text(rb->Mass()) + " drag " + Text(rb->Drag()) + " type " +
                      std::to_string(static_cast<int>(rb->BodyType())));
    return out;
}

// The names on a side, in the order they joined it.
Strings Side(Faction side) {
    Strings out;
    if (const UnitSet* set = Unit::Units.Find(side))
        for (const Unit* unit : *set)
            out.push_back(NameOf(unit));
    return out;
}

class FighterReuse : public StageFixture {
protected:
    FighterReuse() { Unbounded(); }
    engine::ObjectPool<Minion>& pool = engine::ObjectPool<Minion>::Current();

    std::size_t Kept() const { return pool.ParkedCount(stage->minionReference()); }
    // Steps until the fighter has left the stage (a death takes a frame more).
    void Settle() {
        for (int i = 0; i < 3; ++i)
            run.Step();
    }
    static void Kill(Unit* unit) { unit->TakeDamage(unit->Health() + 1000); }
};

TEST_F(FighterReuse, AFighterEndingItsLifeAnyWayComesBackAsANewOne) {
    auto bow = Record(Faction::Player, 100, 10, 1, 4, 1, WeaponOf(WeaponConfig::WeaponType::Bow));
    auto sword = Record(Faction::Player, 100, 10, 1.5f, 1, 1, WeaponOf(WeaponConfig::WeaponType::Sword));
    auto foe = Record(Faction::Enemy, 100000, 1, 1, 1, 0.5f);
    auto next = Record(Faction::Enemy, 80, 7, 2, 1.2f, 0.8f);
    next->SetColor({0.5f, 0.25f, 1, 1});
    // How a fighter's life can end, each leaving it changed in its own way.
    const std::vector<std::pair<std::string, std::function<Minion*()>>> lives = {
        {"killed walking, facing left",
         [&] {
             Minion* m = Spawn(sword, 8);
             Spawn(foe, 3, 1.75f, "foe");
             run.Seconds(0.6f);
             EXPECT_EQ(m->Body().CurrentState, Body::State::Move);
             Kill(m);
             return m;
         }},
        {"killed mid-swing, wounded and tinted",
         [&] {
             Minion* m = Spawn(sword, 3.8f);
             Spawn(foe, 3, 1.75f, "foe");
             run.Seconds(0.45f);
             EXPECT_EQ(m->Body().CurrentState, Body::State::Attack);
             m->TakeDamage(30);
             Kill(m);
             return m;
         }},
        {"killed drawing an arrow",
         [&] {
             Minion* m = Spawn(bow, 5);
             Spawn(foe, 3, 1.75f, "foe");
             run.Seconds(0.35f);
             EXPECT_EQ(m->Body().CurrentState, Body::State::Attack);
             Kill(m);
             return m;
         }},
        {"taken off the stage hidden, mid-teleport, with an arrow in the bow",
         [&] {
             Minion* m = Spawn(bow, 5);
             Spawn(foe, 3, 1.75f, "foe");
             run.Seconds(0.55f);
             m->Teleport();
             run.Step();
             m->RemoveFromPlay();
             return m;
         }},
    };
    for (const auto& [life, play] : lives) {
        SCOPED_TRACE(life);
        Minion* used = play();
        Settle();
        ASSERT_EQ(Kept(), 1u);
        for (Unit* unit :
             std::vector<Unit*>(Unit::Units[Faction::Enemy].begin(), Unit::Units[Faction::Enemy].end()))
            unit->RemoveFromPlay();
        Settle();
        ASSERT_EQ(Kept(), 2u) << "the foe goes back to the pool too";

        // Both kept ones taken again, then a new one: all three as new.
        Minion* again = Spawn(next, 6, 2);
        Minion* foeAgain = Spawn(next, 6, 2);
        ASSERT_TRUE(again == used || foeAgain == used) << "the fighter was not kept for reuse";
        Minion* fresh = Spawn(next, 6, 2);
        EXPECT_EQ(Kept(), 0u);
        EXPECT_EQ(StateOf(*again), StateOf(*fresh));
        EXPECT_EQ(StateOf(*foeAgain), StateOf(*fresh));
        // They joined their side in the order they were taken.
        EXPECT_EQ(Side(Faction::Enemy), (Strings{"Minion", "Minion", "Minion"}));
        const UnitSet& enemies = Unit::Units[Faction::Enemy];
        EXPECT_EQ(*enemies.begin(), again);
        EXPECT_EQ(*(enemies.end() - 1), fresh);
        EXPECT_TRUE(Side(Faction::Player).empty());

        // Ready for the next life: the stage and the pool left empty.
        for (Minion* m : {again, foeAgain, fresh})
            engine::Destroy(&m->GetGameObject());
        Settle();
    }
}

TEST_F(FighterReuse, WhatHeldAFightersLastLifeNoLongerReachesIt) {
    auto ally = Record(Faction::Player);
    auto foe = Record(Faction::Enemy, 100000, 1);
    Minion* first = Spawn(ally, 4);
    Minion* watcher = Spawn(foe, 3, 1.75f, "foe");
    engine::Ref<Minion> held(first);
    run.Seconds(0.3f);
    ASSERT_EQ(watcher->Target(), first);
    // Teleported, then taken off the stage while its soul is still flying.
    first->Teleport();
    run.Step();
    first->RemoveFromPlay();
    EXPECT_TRUE(first->IsDestroying() || first->GetGameObject().IsDestroying())
        << "the rest of the frame sees it gone, as after Destroy";
    EXPECT_FALSE(watcher->HasTarget());
    run.Step();
    EXPECT_FALSE(held) << "a Ref of its last life reads empty";
    Minion* again = Spawn(ally, 9, 2);
    ASSERT_EQ(again, first);
    // The soul of the last life lands; it must not carry the new one off.
    run.Seconds(SoulEffect::FlightTime + 0.2f);
    EXPECT_NEAR(again->GetTransform().Position().x, 9, 0.5f);
    EXPECT_FALSE(again->Body().HeadSprite->IsDestroying());
    EXPECT_TRUE(again->Body().BodySprite->Enabled()) << "the last life's teleport does not show or hide it";
    // The watcher's old target is not the new life, but the new one is its
    // enemy again as a new fighter would be.
    EXPECT_EQ(watcher->Target(), again);
}

// A small battle: a first round that ends in deaths, a teleport and a
// removal, then a second round of other records, every blow, death and
// each half second's placements written down. With reuse the second round's
// fighters come from the pool; without it from a new template of the same
// rig, which the pool has nothing kept for.
class Arena : public StageFixture {
public:
    void TestBody() override {}

    Strings Fight(bool reuse, std::size_t& reused) {
        auto archer = Record(Faction::Player, 60, 12, 1, 4, 1.2f, WeaponOf(WeaponConfig::WeaponType::Bow));
        auto knight =
            Record(Faction::Player, 90, 9, 1.5f, 1, 1.4f, WeaponOf(WeaponConfig::WeaponType::Sword));
        auto mage = Record(Faction::Player, 70, 6, 0.8f, 2.5f, 1, WeaponOf(WeaponConfig::WeaponType::Staff));
        auto grunt = Record(Faction::Enemy, 50, 8, 1.2f, 1, 1.1f);
        auto brute =
            Record(Faction::Enemy, 140, 14, 0.7f, 1.1f, 0.7f,
                   WeaponOf(WeaponConfig::WeaponType::Sword, WeaponConfig::WeaponHoldType::LeftHand));
        // Round one.
        Spawn(knight, 1.5f, 1.6f);
        engine::Ref<Minion> firstArcher(Spawn(archer, 1, 2.1f));
        Spawn(grunt, 5, 1.7f);
        Spawn(grunt, 5.6f, 2.2f);
        Spawn(brute, 6.2f, 1.9f);
        run.Seconds(2.5f);
        if (Minion* alive = firstArcher.Get())
            alive->Teleport();
        run.Seconds(0.2f);
        for (const auto& side : {Faction::Enemy, Faction::Player})
            for (Unit* unit : std::vector<Unit*>(Unit::Units[side].begin(), Unit::Units[side].end()))
                unit->RemoveFromPlay();
        run.Seconds(1);
        auto& pool = engine::ObjectPool<Minion>::Current();
        if (!reuse)
            stage->SetMinionReference(FighterTemplate::Minion(layout.Rig));
        const std::size_t kept = pool.ParkedCount(stage->minionReference());

        // Round two, written down from its first frame.
        blows.clear();
        deaths.clear();
        const uint64_t start = engine::Time::FrameCount();
        std::vector<Minion*> second = {
            Spawn(mage, 1.2f, 1.8f, "mage"),     Spawn(knight, 1.8f, 2.3f, "knight"),
            Spawn(archer, 0.6f, 1.5f, "archer"), Spawn(grunt, 5.5f, 1.6f, "grunt"),
            Spawn(grunt, 6, 2.2f, "grunt 2"),    Spawn(brute, 6.6f, 1.9f, "brute")};
        reused = kept - pool.ParkedCount(stage->minionReference());
        Strings out;
        for (int half = 0; half < 16; ++half) {
            if (half == 4)
                second[2]->Teleport();
            run.Seconds(0.5f);
            for (const auto& side : {Faction::Player, Faction::Enemy})
                for (const Unit* unit : Unit::Units[side])
                    out.push_back(std::to_string(half) + " " + Name(unit) + " at " +
                                  Text(unit->GetTransform().Position()) + " health " +
                                  std::to_string(unit->Health()) + " target " + Name(unit->Target()) +
                                  " state " + std::to_string(static_cast<int>(unit->Body().CurrentState)));
        }
        for (const BlowSeen& b : blows)
            out.push_back("blow " + b.attacker + " > " + b.target + " " + std::to_string(b.damage) +
                          (b.splash ? " splash" : "") + " at " + std::to_string(b.frame));
        for (const DeathSeen& d : deaths)
            out.push_back("death " + d.unit + " " + std::to_string(d.coins) + " at " +
                          std::to_string(d.frame));
        out.push_back("frames " + std::to_string(engine::Time::FrameCount() - start));
        return out;
    }
};

TEST(FighterReuseBattle, AFightOfKeptFightersGoesAsTheSameFightOfNewOnes) {
    std::size_t reusedInNew = 0, reusedInKept = 0;
    const Strings withNew = Arena().Fight(false, reusedInNew);
    const Strings withKept = Arena().Fight(true, reusedInKept);
    EXPECT_EQ(reusedInNew, 0u);
    EXPECT_EQ(reusedInKept, 5u) << "every fighter of the first round fights again";
    EXPECT_EQ(withKept, withNew);
    // The fight was one: blows landed and fighters died.
    auto has = [&](const std::string& start) {
        return std::any_of(withNew.begin(), withNew.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(has("blow archer")) << ::testing::PrintToString(withNew);
    EXPECT_TRUE(has("death "));
}

} // namespace
} // namespace stage_test
