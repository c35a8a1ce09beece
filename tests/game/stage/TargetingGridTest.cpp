// The nearest enemy comes from a grid over the fighters; every answer must
// be the one a walk over the whole registry gives at the moment of asking,
// ties to the first met included, whatever moved, died or joined since the
// grid was last built.
#include "../StageFixture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace stage_test {
namespace {

class TargetingGrid : public StageFixture {
protected:
    // Neither walks nor hits back.
    std::shared_ptr<MinionConfig> Dummy(Faction side) { return Record(side, 1000, 0, 1, 0.01f, 0); }
    std::shared_ptr<MinionConfig> Walker(Faction side, int damage = 0) {
        return Record(side, 60, damage, 2, 0.6f, 1.5f);
    }

    // Every living fighter asks both ways; the first difference fails.
    void ExpectSameAnswers(const std::string& when) {
        ++checks;
        for (const auto& [side, set] : Unit::Units)
            for (Unit* unit : set) {
                if (unit->IsDestroying())
                    continue;
                Unit* byGrid = unit->ClosestEnemy();
                Unit* byScan = unit->ClosestEnemyByScan();
                ASSERT_EQ(byGrid, byScan) << when << ": " << Name(unit) << " found " << Name(byGrid)
                                          << " instead of " << Name(byScan);
            }
    }

    // A point of the stage; on a coarse lattice now and then, so that equal
    // distances are common.
    engine::Vector3 Somewhere() {
        std::uniform_real_distribution<float> x(-4, 4), y(0.5f, 3);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
            return {std::round(x(random) * 2) / 2, std::round(y(random) * 2) / 2, 0};
        return {x(random), y(random), 0};
    }

    // A fighter of record at where, named so that a failure says who.
    Minion* Place(const std::shared_ptr<MinionConfig>& record, engine::Vector3 where) {
        Minion* minion = Spawn(record, 0, 1.75f, "fighter " + std::to_string(++placed));
        minion->GetTransform().SetPosition(where);
        return minion;
    }

    // One change of the crowd: someone moved far, killed, removed without
    // dying, or a newcomer placed at random; nothing for any other kind.
    // False when nobody is left to change.
    bool Change(int kind, const std::shared_ptr<MinionConfig>& newcomer) {
        Minion* someone = Any();
        if (!someone)
            return false;
        switch (kind) {
        case 0:
            someone->GetTransform().SetPosition(Somewhere());
            break;
        case 1:
            someone->TakeDamage(someone->Health());
            break;
        case 2:
            engine::Destroy(&someone->GetGameObject());
            break;
        case 3:
            Place(newcomer, Somewhere());
            break;
        default:
            break;
        }
        return true;
    }

    Minion* Any() {
        std::vector<Unit*> all;
        for (const auto& [side, set] : Unit::Units)
            for (Unit* unit : set)
                if (!unit->IsDestroying())
                    all.push_back(unit);
        if (all.empty())
            return nullptr;
        return static_cast<Minion*>(
            all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)]);
    }

    std::mt19937 random{7};
    int checks = 0;
    int placed = 0;
};

TEST_F(TargetingGrid, RandomCrowdsGetTheScansAnswerAfterEveryMoveDeathAndArrival) {
    auto ally = Dummy(Faction::Player), enemy = Dummy(Faction::Enemy);
    for (int crowd = 0; crowd < 12; ++crowd) {
        const int allies = std::uniform_int_distribution<int>(0, 80)(random);
        const int enemies = std::uniform_int_distribution<int>(0, 80)(random);
        for (int i = 0; i < allies; ++i)
            Place(ally, Somewhere());
        for (int i = 0; i < enemies; ++i)
            Place(enemy, Somewhere());
        ExpectSameAnswers("crowd " + std::to_string(crowd));
        for (int change = 0; change < 40; ++change) {
            if (!Change(change % 4, change % 8 == 3 ? ally : enemy))
                break;
            ExpectSameAnswers("crowd " + std::to_string(crowd) + " change " + std::to_string(change));
            if (HasFatalFailure())
                return;
        }
        for (int i = 0; i < 3; ++i)
            run.Step();
        ExpectSameAnswers("crowd " + std::to_string(crowd) + " after the frames");
        for (const auto& [side, set] : Unit::Units)
            for (Unit* unit : set)
                engine::Destroy(&unit->GetGameObject());
        run.Step();
    }
}

// Crowds shaped against the grid: one point, one line, one far straggler,
// a stage moved under everyone, a position that is not a number.
TEST_F(TargetingGrid, AwkwardCrowdsGetTheScansAnswer) {
    auto ally = Dummy(Faction::Player), enemy = Dummy(Faction::Enemy);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<engine::Vector3(int)> place;
    } cases[] = {
        {"all on one point", [](int) { return engine::Vector3(1, 1, 0); }},
        {"on one line",
         [](int i) { return engine::Vector3(0.25f * static_cast<float>(i % 17) - 2, 1.5f, 0); }},
        {"in depth too", [](int i) { return engine::Vector3(0.5f, 1.5f, static_cast<float>(i % 5)); }},
        {"a far straggler",
         [](int i) { return engine::Vector3(i == 3 ? 1e6f : 0.1f * static_cast<float>(i), 1, 0); }},
        {"a lost number",
         [nan](int i) { return engine::Vector3(i == 5 ? nan : 0.1f * static_cast<float>(i), 1, 0); }},
        {"at infinity",
         [inf](int i) { return engine::Vector3(i == 2 ? inf : 0.1f * static_cast<float>(i), 1, 0); }},
        {"beyond what squares hold",
         [](int i) {
             return engine::Vector3(i % 7 == 1 ? 3e30f : 0.1f * static_cast<float>(i),
                                    i % 11 == 2 ? -2e30f : 1, 0);
         }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i)
            Place(i % 3 ? enemy : ally, c.place(i));
        ExpectSameAnswers(c.name);
        // The stage itself moves: every world position changes at once.
        parts.Stage->StageTransform()->SetLocalPosition({0.75f, -0.5f, 0});
        ExpectSameAnswers(std::string(c.name) + ", the stage moved");
        parts.Stage->StageTransform()->SetLocalPosition({0, 0, 0});
        for (const auto& [side, set] : Unit::Units)
            for (Unit* unit : set)
                engine::Destroy(&unit->GetGameObject());
        run.Step();
    }
}

// A test object whose routine, between the fighters' own, teleports, kills
// and summons fighters and asks after each change.
class Meddler : public engine::Component {
public:
    std::function<void()> Meddle;
    void Start() override { StartRoutine(Loop()); }

private:
    engine::Routine Loop() {
        while (true) {
            Meddle();
            co_await engine::NextFrame{};
        }
    }
};

TEST_F(TargetingGrid, FightsGetTheScansAnswerAtEveryAskingWhileFightersMoveDieAndJoinMidFrame) {
    auto ally = Walker(Faction::Player, 9), enemy = Walker(Faction::Enemy, 9);
    for (int i = 0; i < 60; ++i)
        Place(i % 2 ? ally : enemy, Somewhere());
    Meddler* meddler = engine::GameObject::Create("meddler")->AddComponent<Meddler>();
    // More join after the meddler, so its routine runs among theirs.
    for (int i = 0; i < 60; ++i)
        Place(i % 2 ? ally : enemy, Somewhere());
    int frame = 0;
    meddler->Meddle = [&] {
        ExpectSameAnswers("frame " + std::to_string(frame) + " before meddling");
        for (int change = 0; change < 3; ++change) {
            if (!Change((frame + change) % 5, frame % 2 ? ally : enemy))
                return;
            ExpectSameAnswers("frame " + std::to_string(frame) + " change " + std::to_string(change));
        }
    };
    for (frame = 0; frame < 600 && !HasFatalFailure(); ++frame) {
        run.Step();
        ExpectSameAnswers("after frame " + std::to_string(frame));
    }
    EXPECT_GT(checks, 1500);
    EXPECT_FALSE(deaths.empty());
}

TEST_F(TargetingGrid, ACrowdThatOnlyWalksIsIndexedOnceAFrame) {
    // Neither side can hurt the other: nobody dies, nobody joins, everyone
    // walks and asks several times a frame.
    auto ally = Walker(Faction::Player), enemy = Walker(Faction::Enemy);
    for (int i = 0; i < 100; ++i)
        Spawn(ally, -3.5f + 0.05f * static_cast<float>(i % 20), 0.6f + 0.1f * static_cast<float>(i / 20));
    for (int i = 0; i < 100; ++i)
        Spawn(enemy, 3.5f - 0.05f * static_cast<float>(i % 20), 0.6f + 0.1f * static_cast<float>(i / 20));
    for (int i = 0; i < 10; ++i)
        run.Step();
    const std::uint64_t before = Unit::Grid.Builds();
    for (int i = 0; i < 120; ++i)
        run.Step();
    EXPECT_LE(Unit::Grid.Builds() - before, 120u);
    EXPECT_GT(Unit::Grid.Builds() - before, 60u);
    ExpectSameAnswers("after the walk");
}

} // namespace
} // namespace stage_test
