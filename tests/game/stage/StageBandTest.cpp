// The battle keeps to the stage's band: every fighter, its weapon, its bar,
// the arrows and the hit and death effects stay inside the band through a
// long crowded fight with pushing and mass teleports; a mass landing spreads
// out instead of piling; and the bars read at a glance.
#include "../StageFixture.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stage/HealthBarLook.h"
#include "game/stage/effects/SoulEffect.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace stage_test {
namespace {

class StageBand : public StageFixture {
protected:
    StageBand() : StageFixture(true) {}

    // Every drawn battle sprite outside the band, named, with its rectangle.
    std::vector<std::string> Outside() const {
        const engine::Rect band = stage->Bounds();
        constexpr float kSlack = 1e-3f;
        const int layer = engine::SortingLayer::NameToID(FighterTemplate::StageLayer());
        std::vector<std::string> out;
        for (const engine::Renderable* r : engine::Renderable::All()) {
            const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(r);
            if (!sprite || !sprite->Sprite() || !sprite->IsActiveAndEnabled() ||
                sprite->SortingLayerID() != layer)
                continue;
            // The scenery: the background strips reach far beyond by design.
            if (sprite->GetTransform().IsChildOf(stage->BackgroundTransform()))
                continue;
            const engine::Rect b = sprite->Bounds();
            if (b.x < band.x - kSlack || b.XMax() > band.XMax() + kSlack || b.y < band.y - kSlack ||
                b.YMax() > band.YMax() + kSlack)
                out.push_back(sprite->GetGameObject().Name() + " of a fighter at " + Feet(*sprite) +
                              ", at (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ")-(" +
                              std::to_string(b.XMax()) + ", " + std::to_string(b.YMax()) + ")");
        }
        return out;
    }

    // Where the fighter holding a sprite stands, if one does.
    static std::string Feet(const engine::SpriteRenderer& sprite) {
        for (const engine::Transform* t = &sprite.GetTransform(); t; t = t->Parent())
            if (t->GetGameObject().GetComponent<Unit>()) {
                const engine::Vector3 at = t->Position();
                return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
            }
        return "none";
    }

    std::vector<Unit*> Allies() const {
        return {Unit::Units[Faction::Player].begin(), Unit::Units[Faction::Player].end()};
    }
};

TEST_F(StageBand, ACrowdedFightWithPushingAndTeleportsNeverLeavesTheBand) {
    ASSERT_GT(stage->Bounds().width, 0) << "the stage's layout names its band";
    // Mixed weapons and reaches; fast walkers shove the standing ones; the
    // long reach of the bows lands them far back, the short reach far forward.
    auto bow = WeaponOf(WeaponConfig::WeaponType::Bow);
    auto sword = WeaponOf(WeaponConfig::WeaponType::Sword);
    const std::vector<std::shared_ptr<MinionConfig>> allies = {
        Record(Faction::Player, 400, 4, 1, 4, 1.5f, bow),
        Record(Faction::Player, 500, 5, 1.5f, 0.6f, 2, sword),
        Record(Faction::Player, 600, 3, 1, 0.4f, 2.5f)};
    const std::vector<std::shared_ptr<MinionConfig>> enemies = {
        Record(Faction::Enemy, 400, 4, 1, 3, 1.5f, bow),
        Record(Faction::Enemy, 500, 5, 1.2f, 0.5f, 2.5f, sword)};
    for (int i = 0; i < 40; ++i) {
        stage->SpawnMinion(allies[static_cast<std::size_t>(i) % allies.size()].get());
        stage->SpawnMinion(enemies[static_cast<std::size_t>(i) % enemies.size()].get());
    }
    // Fighters dropped anywhere are put inside too: far out at the sides, above and below.
    for (engine::Vector3 at : {engine::Vector3{-9, 1.75f, 0}, {9, 1.75f, 0}, {0, 8, 0}, {0, -4, 0}})
        stage->SpawnMinion(enemies[0].get(), at);
    std::size_t frames = 0, teleports = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        // Every 5 s the whole crowd flies back to its spawn areas at once.
        if (frame % 300 == 150) {
            for (const auto& [side, set] : Unit::Units)
                for (Unit* unit : std::vector<Unit*>(set.begin(), set.end()))
                    if (auto* minion = dynamic_cast<Minion*>(unit)) {
                        minion->Teleport();
                        ++teleports;
                    }
        }
        // Reinforcements keep the crowd dense.
        if (frame % 120 == 0) {
            stage->SpawnMinion(allies[static_cast<std::size_t>(frame / 120) % allies.size()].get());
            stage->SpawnMinion(enemies[static_cast<std::size_t>(frame / 120) % enemies.size()].get());
        }
        run.Step();
        ++frames;
        const std::vector<std::string> outside = Outside();
        ASSERT_TRUE(outside.empty()) << "frame " << frame << ": " << outside.size() << " outside, first "
                                     << outside.front();
    }
    EXPECT_GT(teleports, 200u);
    EXPECT_GT(blows.size(), 500u) << "the fight was a fight";
    EXPECT_EQ(frames, 2400u);
}

TEST_F(StageBand, AMassLandingSpreadsOutAndShovesNobodyAcrossTheStage) {
    auto ally = Record(Faction::Player, 100, 0, 1, 1, 0);
    std::vector<Minion*> crowd;
    for (int i = 0; i < 120; ++i)
        crowd.push_back(stage->SpawnMinion(ally.get()));
    run.Seconds(1);
    for (Minion* m : crowd)
        m->Teleport();
    // The souls' flight, and a moment more.
    std::map<const Unit*, engine::Vector3> last;
    float worstStep = 0;
    for (int frame = 0; frame < 90; ++frame) {
        run.Step();
        for (Minion* m : crowd) {
            const engine::Vector3 at = m->GetTransform().Position();
            if (!m->Hidden() && last.count(m)) {
                const engine::Vector3 was = last[m];
                worstStep = std::max(worstStep, std::hypot(at.x - was.x, at.y - was.y));
            }
            if (!m->Hidden())
                last[m] = at;
            else
                last.erase(m);
        }
    }
    // A fighter that stands still is moved by a neighbour's push at most a
    // little in a frame: a pile would fling it across the stage.
    EXPECT_LT(worstStep, 0.1f);
    // The crowd spreads over the band's depth, not just the spawn area's.
    float low = 1e9f, high = -1e9f;
    std::size_t solid = 0;
    for (Minion* m : crowd) {
        low = std::min(low, m->GetTransform().Position().y);
        high = std::max(high, m->GetTransform().Position().y);
        solid += m->InCollisions();
    }
    const engine::Rect spawn{layout.AllySpawnArea.Position.x - layout.AllySpawnArea.Size.x / 2,
                             layout.AllySpawnArea.Position.y - layout.AllySpawnArea.Size.y / 2,
                             layout.AllySpawnArea.Size.x, layout.AllySpawnArea.Size.y};
    EXPECT_LT(low, std::max(spawn.y, stage->FeetBounds().y) + 0.1f);
    EXPECT_GT(high, spawn.YMax() + 0.3f);
    // Those that found a spot are in the collisions, and no two of them overlap.
    EXPECT_EQ(solid + stage->PendingLandings(), crowd.size());
    EXPECT_GT(solid, 30u);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            if (!crowd[i]->InCollisions() || !crowd[j]->InCollisions())
                continue;
            const engine::Vector3 a = crowd[i]->GetTransform().Position(),
                                  b = crowd[j]->GetTransform().Position();
            ASSERT_GE(std::hypot(a.x - b.x, a.y - b.y), 2 * layout.Rig.Radius - 0.02f) << i << " and " << j;
        }
}

TEST_F(StageBand, ALandingOutOfTheCollisionsRejoinsThemOnceNobodyOverlapsIt) {
    // The whole band held by standing fighters: the last lands out of the collisions.
    auto wall = Record(Faction::Player, 100, 0, 1, 1, 0);
    const engine::Rect feet = stage->FeetBounds();
    const float step = 2 * layout.Rig.Radius;
    for (float y = feet.y; y <= feet.YMax(); y += step)
        for (float x = feet.x; x <= feet.XMax(); x += step)
            stage->SpawnMinion(wall.get(), {x, y, 0});
    run.Step();
    auto walker = Record(Faction::Player, 100, 0, 1, 1, 0);
    Minion* late = stage->SpawnMinion(walker.get(), {0, 2, 0});
    late->Teleport();
    run.Seconds(SoulEffect::FlightTime + 0.1f);
    ASSERT_FALSE(late->Hidden());
    EXPECT_FALSE(late->InCollisions());
    const std::size_t waiting = stage->PendingLandings();
    EXPECT_GE(waiting, 1u);
    // The fighters around it leave; it joins the collisions where it stands.
    const engine::Vector3 at = late->GetTransform().Position();
    for (Unit* unit : Allies())
        if (unit != late && std::hypot(unit->GetTransform().Position().x - at.x,
                                       unit->GetTransform().Position().y - at.y) < 1)
            unit->RemoveFromPlay();
    for (int i = 0; i < 3; ++i)
        run.Step();
    EXPECT_TRUE(late->InCollisions());
    EXPECT_LT(stage->PendingLandings(), waiting);
    EXPECT_NEAR(late->GetTransform().Position().x, at.x, 1e-4f);
}

TEST_F(StageBand, AFullBarIsHiddenAHurtOneShownAndTheKingsIsLargerAndFlashesWhenHit) {
    Minion* ally = Spawn(Record(Faction::Player, 100, 0, 1, 1, 0), -1);
    HealthBarLook* look = ally->HealthBarLook();
    ASSERT_NE(look, nullptr);
    const engine::Transform& bar = ally->HealthBar()->GetTransform();
    engine::SpriteRenderer* fill = ally->HealthBar()->Foreground();
    EXPECT_TRUE(look->Quiet());
    EXPECT_EQ(fill->Color().a, 0);
    ally->TakeDamage(10);
    EXPECT_FALSE(look->Quiet());
    EXPECT_GT(fill->Color().a, 0);
    EXPECT_FALSE(look->Flashing()) << "only the king's bar flashes";
    // Healed back to full, it hides again; hidden and shown again by a
    // teleport, it keeps to its health.
    ally->TakeDamage(-10);
    EXPECT_TRUE(look->Quiet());
    EXPECT_EQ(fill->Color().a, 0);
    ally->TakeDamage(1);
    ally->Hide(true);
    ally->Hide(false);
    EXPECT_GT(fill->Color().a, 0);
    // Back from the pool as a new fighter, it starts hidden.
    ally->RemoveFromPlay();
    run.Step();
    Minion* again = Spawn(Record(Faction::Player, 100, 0, 1, 1, 0), -1);
    ASSERT_EQ(again, ally);
    EXPECT_TRUE(again->HealthBarLook()->Quiet());
    EXPECT_EQ(again->HealthBar()->Foreground()->Color().a, 0);

    Player* king = parts.King;
    ASSERT_NE(king, nullptr);
    run.Seconds(0.5f); // he initialises on his first frames
    ASSERT_GT(king->MaxHealth(), 0);
    HealthBarLook* kingLook = king->HealthBarLook();
    EXPECT_FLOAT_EQ(kingLook->Emphasis(), FighterTemplate::kKingBarScale);
    EXPECT_FALSE(kingLook->Quiet()) << "his bar shows at full health too";
    EXPECT_GT(king->HealthBar()->Foreground()->Color().a, 0);
    EXPECT_GT(king->HealthBar()->GetTransform().LocalScale().x, bar.LocalScale().x);
    const engine::Color own = king->HealthBar()->Foreground()->Color();
    king->TakeDamage(1);
    EXPECT_TRUE(kingLook->Flashing());
    EXPECT_NE(king->HealthBar()->Foreground()->Color(), own);
    run.Seconds(HealthBarLook::kFlashSeconds + 0.1f);
    EXPECT_FALSE(kingLook->Flashing());
    EXPECT_EQ(king->HealthBar()->Foreground()->Color(), own);
    EXPECT_EQ(king->Health(), king->MaxHealth() - 1) << "the look changes no health";
}

} // namespace
} // namespace stage_test
