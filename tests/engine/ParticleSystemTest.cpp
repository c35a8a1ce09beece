/*
 * Drives particle systems through a headless engine in 1/60 s frames and checks what they hold and
 * what they draw. A fixture test fills in ParticleSettings, hands them to a ParticleSystem, steps
 * the runner, then reads the live particles or a DrawList. Scheduled emission happens inside a
 * step, so counts are read after at least one. Long lifetimes in several burst tests keep
 * particles from dying, which turns the live count into a count of births. The final test needs no
 * runner: it parses settings from JSON.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/content/Content.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Time.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Particles : ::testing::Test {
    HeadlessRunner run{7}; // 1/60 s frames
    // Must stay declared after run: members initialise in order, and this one already creates an
    // object in the engine that run sets up.
    GameObject* go = GameObject::Create("fx");
    ParticleSystem* ps = nullptr;

    // Settings first, then the component, as a template copy builds it.
    ParticleSystem* Make(ParticleSettings s) {
        // Stays open until Make returns, so it spans both adding the component and giving it its
        // settings.
        CreationBatch batch;
        ps = go->AddComponent<ParticleSystem>();
        ps->SetSettings(std::move(s));
        return ps;
    }
    static ParticleSettings Burst(int count, float lifetime) {
        ParticleSettings s;
        s.Looping = false;
        s.RateOverTime = 0;
        // One burst at time 0. The fields are time, count, and optionally cycles and interval.
        s.Bursts = {{0, count}};
        s.Lifetime = lifetime;
        return s;
    }
};

TEST_F(Particles, ABurstLivesItsLifetimeThenTheSystemIsDead) {
    Make(Burst(12, 0.5f));
    run.Step();
    EXPECT_EQ(ps->ParticleCount(), 12);
    // With the first step this makes about 0.467 s, still inside the 0.5 s life; the next 0.1 s
    // leads to about 0.567 s, past it.
    run.Seconds(0.45f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    run.Seconds(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    run.Seconds(1);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopEndsEmissionAndLetsLiveParticlesFade) {
    ParticleSettings s;
    s.RateOverTime = 20;
    s.Lifetime = 1;
    // Alpha falls linearly from 1 to 0 over life, so it doubles as an age gauge: after 0.5 s of a
    // 1 s life the oldest particle should be near 0.5.
    s.ColorOverLife = ColorGradient::Between(Color::White(), Color::Clear());
    Make(s);
    run.Seconds(0.5f);
    int live = ps->ParticleCount();
    EXPECT_NEAR(live, 10, 1);
    float oldestAlpha = 1;
    for (auto& p : ps->Particles())
        oldestAlpha = std::min(oldestAlpha, p.color.a);
    EXPECT_NEAR(oldestAlpha, 0.5f, 0.05f);

    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    float stoppedAt = Time::GameTime();
    int previous = live;
    // The 5 s limit keeps a system that stays alive from hanging the test; the elapsed time would
    // then be about 4.5 s and fail the last check.
    while (ps->IsAlive() && Time::GameTime() < 5) {
        run.Step();
        EXPECT_LE(ps->ParticleCount(), previous); // nothing new
        // Comparing with the previous frame, not with the count at the stop, also catches a birth
        // hidden behind several deaths.
        previous = ps->ParticleCount();
    }
    // The last one out, born just before the stop, lived its whole second.
    EXPECT_NEAR(Time::GameTime() - stoppedAt, 1, 0.05f);
}

TEST_F(Particles, RateOverTimeOverOneSecond) {
    struct Case {
        float rate;
        int max;
        int expected;
    };
    // 7.5 per second gives 7, since half a particle is still owed; 1000 per second is held at the
    // cap of 50. The 5 s lifetime means none die within the second measured.
    const Case cases[] = {{10, 100, 10}, {7.5f, 100, 7}, {60, 100, 60},
                          {90, 100, 90}, {1000, 50, 50}, {0, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // A separate runner for each case, so no particles or time carry over from the one before.
        HeadlessRunner own{7};
        GameObject* fx = GameObject::Create("fx");
        ParticleSettings s;
        s.RateOverTime = c.rate;
        s.MaxParticles = c.max;
        s.Lifetime = 5;
        // If the fraction were dropped at each cycle's end, 7.5 per second would yield 2 in each
        // 0.3 s cycle and 6 in all, not 7.
        s.Duration = 0.3f; // several cycles: the rate carries across them
        fx->AddComponent<ParticleSystem>()->SetSettings(s);
        own.Frames(60);
        EXPECT_EQ(fx->GetComponent<ParticleSystem>()->ParticleCount(), c.expected);
    }
}

TEST_F(Particles, LoopingCyclesRepeatTheirBursts) {
    ParticleSettings s = Burst(3, 10);
    s.Looping = true;
    s.Duration = 0.5f;
    s.Bursts.push_back({0.25f, 1, 2, 0.1f}); // at 0.25 and 0.35
    Make(s);
    struct Mark {
        int frame; // at 1/60 s
        int count;
    };
    // Bursts fall due at frames 0, 15 and 21 of a 30-frame cycle, adding 3, 1 and 1. The marks sit
    // beside those frames, not on them, so rounding of the clock cannot tip a count. Frame 33 is
    // in the second cycle: 5 + 3 = 8.
    const Mark marks[] = {{1, 3}, {14, 3}, {16, 4}, {22, 5}, {27, 5}, {33, 8}, {57, 10}, {63, 13}};
    int frame = 0;
    for (const auto& m : marks) {
        // Marks are absolute frames while the runner advances by a difference, so the table must
        // stay in ascending order.
        run.Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(ps->ParticleCount(), m.count) << "frame " << m.frame;
    }
}

TEST_F(Particles, PlayingAgainWhileEmittingDoesNotRestartTheCycle) {
    Make(Burst(4, 10));
    run.Step();
    // A restart here would fire the time 0 burst again and give 8 after the next step.
    ps->Play();
    run.Step();
    EXPECT_EQ(ps->ParticleCount(), 4);
    ps->Stop();
    ps->Play(); // a stopped system starts a new cycle, keeping what is alive
    run.Step();
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, ReEnablingRestartsAPlayOnAwakeSystem) {
    Make(Burst(5, 10));
    run.Step();
    go->SetActive(false);
    // Read without a step: deactivating empties the system at once.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    go->SetActive(true);
    run.Step();
    EXPECT_EQ(ps->ParticleCount(), 5);

    ParticleSettings quiet = Burst(5, 10);
    quiet.PlayOnAwake = false;
    ps->SetSettings(quiet);
    // Off and on again with PlayOnAwake now false: the old particles are gone and no new cycle
    // begins.
    go->SetActive(false);
    go->SetActive(true);
    run.Step();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, MotionFollowsDirectionSpeedGravityAndDrag) {
    ParticleSettings s = Burst(1, 10);
    s.Speed = 2;
    s.Direction = 0; // along +x
    Make(s);
    // The particle is born in this step and has not moved yet. The 30 frames after it are 0.5 s at
    // speed 2, hence x = 1; one extra frame of motion would add 0.033 and fail.
    run.Step();
    run.Frames(30);
    EXPECT_NEAR(ps->Particles()[0].position.x, 1, 1e-3f);
    EXPECT_NEAR(ps->Particles()[0].position.y, 0, 1e-5f);

    s.Gravity = {0, -4};
    s.Drag = 0.5f;
    ps->SetSettings(s);
    // Removes the particle that flew without gravity, so index 0 below is the one emitted by hand
    // under the new settings.
    ps->Clear();
    ps->Emit(1);
    run.Frames(30);
    const auto& p = ps->Particles()[0];
    EXPECT_LT(p.velocity.x, 2 * 0.8f); // slowed by drag
    // Gravity alone would reach -4 * 0.5 = -2; the looser bound leaves room for drag.
    EXPECT_LT(p.velocity.y, -1.5f);    // pulled down
}

TEST_F(Particles, DirectionsStayInTheSpreadAndRepeatUnderTheSameSeed) {
    ParticleSettings s = Burst(200, 10);
    s.Direction = 90;
    s.Spread = 60; // 60..120 degrees
    s.EmitArea = {2, 0};
    Make(s);
    run.Step();
    std::vector<Vector2> first;
    for (auto& p : ps->Particles()) {
        float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        EXPECT_GE(angle, 60 - 1e-3f);
        EXPECT_LE(angle, 120 + 1e-3f);
        // The area is 2 wide and centred on the emitter, so births lie within 1 of it. This holds
        // because newborn particles have not moved yet.
        EXPECT_LE(std::abs(p.position.x), 1 + 1e-5f);
        first.push_back(p.position);
    }
    // Same seed, settings and order of creation as the first run, so the positions must match
    // exactly, with no tolerance.
    HeadlessRunner again{7};
    GameObject* other = GameObject::Create("fx");
    {
        CreationBatch batch;
        other->AddComponent<ParticleSystem>()->SetSettings(s);
    }
    again.Step();
    const auto& second = other->GetComponent<ParticleSystem>()->Particles();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i].position, first[i]);
}

// Drawn squares: the particle's size over life, where its space puts it.
TEST_F(Particles, LocalParticlesRideWithTheEmitterAndWorldOnesStayBehind) {
    for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        SCOPED_TRACE(space == ParticleSpace::Local ? "local" : "world");
        ParticleSettings s = Burst(1, 1);
        s.Speed = 0;
        s.Size = 0.4f;
        s.SizeOverLife = {1, 0}; // shrinks to nothing
        s.Space = space;
        go->GetTransform().SetPosition({1, 1, 0});
        Make(s);
        run.Step();
        // Moved after the birth at x = 1: a local particle follows to 3, a world one stays at 1.
        go->GetTransform().SetPosition({3, 1, 0});
        run.Frames(30); // half its life: drawn at half size
        DrawList list;
        ps->Draw(list);
        // One particle without a sprite is a single quad. Its width is 0.4 * 0.5 = 0.2 at half its
        // life.
        ASSERT_EQ(list.Vertices().size(), 4u);
        float minX = 1e9f, maxX = -1e9f;
        for (auto& v : list.Vertices()) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        EXPECT_NEAR(maxX - minX, 0.2f, 0.01f);
        EXPECT_NEAR((minX + maxX) / 2, space == ParticleSpace::Local ? 3 : 1, 1e-4f);
        // Both passes share go, so the first system has to leave before the next is added.
        DestroyImmediate(ps);
    }
}

TEST_F(Particles, ASpriteIsDrawnWithItsLongerSideAtTheParticleSize) {
    testsupport::TempAssetRoot assets;
    // 200 x 100 art pixels: 2 x 1 units at the default 100 per unit.
    assets.Write("art/spark.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                                  R"(<rect width="200" height="100" fill="#fff"/></svg>)");
    ParticleSettings s = Burst(1, 1);
    s.Speed = 0;
    s.Size = 0.5f;
    s.Sprite = "spark";
    go->GetTransform().SetLocalScale({2, 2, 1}); // the emitter's scale scales the particle
    // The 2 x 1 sprite is fitted to 0.5 x 0.25 by its longer side, then doubled by the emitter's
    // scale to 1 x 0.5.
    Make(s);
    run.Step();
    DrawList list;
    ps->Draw(list);
    ASSERT_FALSE(list.Vertices().empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto& v : list.Vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 1.0f, 1e-4f);
    EXPECT_NEAR(maxY - minY, 0.5f, 1e-4f);
}

TEST_F(Particles, TheBufferIsSizedOnceAndNeverRegrows) {
    ParticleSettings s;
    s.RateOverTime = 200;
    // A mean life of 0.25 s at 200 per second keeps about 50 alive, close to the cap of 64, with
    // births and deaths mixed throughout the run.
    s.Lifetime = FloatRange(0.1f, 0.4f);
    s.MaxParticles = 64;
    Make(s);
    run.Step();
    // Taken after the first step; an unchanged address and capacity 300 frames later show that the
    // storage was not reallocated.
    const auto* buffer = ps->Particles().data();
    std::size_t capacity = ps->Particles().capacity();
    EXPECT_GE(capacity, 64u);
    for (int i = 0; i < 300; ++i) {
        run.Step();
        ASSERT_LE(ps->ParticleCount(), 64);
    }
    EXPECT_EQ(ps->Particles().data(), buffer);
    EXPECT_EQ(ps->Particles().capacity(), capacity);
}

TEST(ParticleSettingsRecord, ReadsAnAuthoredEmitter) {
    auto doc = RecordDocument::Parse(R"({
        "Looping": false, "RateOverTime": 0, "MaxParticles": 30,
        "Lifetime": {"Min": 0.2, "Max": 0.6}, "Speed": 3,
        "Bursts": [{"Count": 12}, {"Time": 0.1, "Count": 4, "Cycles": 3, "Interval": 0.05}],
        "ColorOverLife": {"Keys": [{"Time": 0, "Color": "#ffcc00"}, {"Time": 1, "Color": "#ff000000"}]},
        "Space": "World", "Gravity": {"x": 0, "y": -9}
    })",
                                     "sparks.json");
    auto s = doc.Root().As<ParticleSettings>();
    EXPECT_FALSE(s.Looping);
    EXPECT_EQ(s.MaxParticles, 30);
    EXPECT_FLOAT_EQ(s.Lifetime.Min, 0.2f);
    EXPECT_FLOAT_EQ(s.Lifetime.Max, 0.6f);
    // A plain number for a range sets both ends, while Lifetime above gives Min and Max apart.
    EXPECT_FLOAT_EQ(s.Speed.Min, 3);
    EXPECT_FLOAT_EQ(s.Speed.Max, 3);
    ASSERT_EQ(s.Bursts.size(), 2u);
    EXPECT_EQ(s.Bursts[1].Cycles, 3);
    EXPECT_EQ(s.Space, ParticleSpace::World);
    // The eight-digit colour ends in its alpha, 00, so the gradient finishes transparent. Halfway,
    // green lies between cc, which is 0.8, and 0.
    EXPECT_FLOAT_EQ(s.ColorOverLife.Evaluate(1).a, 0);
    EXPECT_FLOAT_EQ(s.ColorOverLife.Evaluate(0.5f).g, (0.8f + 0) / 2);

    auto misspelt = RecordDocument::Parse(R"({"Lifetim": 2})", "bad.json");
    // An unknown field is an error when the record is converted, not when the text is parsed,
    // which is why Parse stays outside the check.
    EXPECT_THROW(misspelt.Root().As<ParticleSettings>(), ContentError);
}

} // namespace
