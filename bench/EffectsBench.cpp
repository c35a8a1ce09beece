// What physics and effects cost: a frame with a stage of walking fighters,
// the placement's point test against a board of tiles, a particle emitter at
// its cap (simulated and drawn), and a crowd of animators keying transforms.
// "allocs" counts heap allocations per iteration.
#include "AllocationCounter.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Call it right after the measured loop: whatever was allocated since the reading in before is
// divided by the number of iterations.
void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// Walks towards the other side's line each frame, as a fighter does.
struct Walker : Component {
    // Must be set before the first Update, which uses it unchecked; MakeStage does so right after
    // adding the component.
    Rigidbody2D* rb = nullptr;
    float targetX = 0;
    void Update() override {
        Vector2 p = rb->Position();
        float step = 2 * Time::DeltaTime();
        float dx = targetX - p.x;
        // Within one step of the target it lands exactly there, so it never overshoots and
        // jitters. At 1/60 s a step is about 0.033 units. Y is passed on unchanged, leaving
        // sideways pushes as they are.
        rb->MovePosition({std::abs(dx) <= step ? targetX : p.x + (dx > 0 ? step : -step), p.y});
    }
};

// Even indices start on the left and odd ones on the right, each side bound for the other's
// starting line, so the two crowds have to press through each other.
void MakeStage(int fighters) {
    for (int i = 0; i < fighters; ++i) {
        bool ally = i % 2 == 0;
        GameObject* go = GameObject::Create("fighter");
        // Side and row repeat every ten fighters, so 40 of them share ten starting points, four on
        // each. Rows lie 0.3 apart, less than the 0.4 radius, so neighbouring rows overlap as well
        // and the solver has contacts from the start.
        go->GetTransform().SetPosition({ally ? -6.0f : 6.0f, static_cast<float>(i % 5) * 0.3f, 0});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        rb->SetDrag(10);
        // Fighters 0, 3, 6 and so on are three times as heavy, so pushes are uneven.
        rb->SetMass(i % 3 == 0 ? 3 : 1);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        auto* w = go->AddComponent<Walker>();
        w->rb = rb;
        w->targetX = ally ? 6.0f : -6.0f;
    }
}

void MakeBoard(int columns, int rows) {
    int tile = LayerMask::NameToLayer("Tile");
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            GameObject* go = GameObject::Create("tile");
            go->SetLayer(tile);
            // Rows run downwards from y = -10, well below the fighters' starting rows at 0 to 1.2,
            // so the two groups don't touch.
            go->GetTransform().SetPosition({static_cast<float>(x), static_cast<float>(-y - 10), 0});
            go->AddComponent<BoxCollider2D>();
        }
}

void BM_FrameWithWalkingFighters(benchmark::State& state) {
    HeadlessRunner run;
    MakeStage(static_cast<int>(state.range(0)));
    run.Frames(30); // they meet in the middle and push
    // Read after the setup and the first frames, so that creating objects and growing buffers
    // stays out of the count.
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        run.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithWalkingFighters)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_PointTestOnTheBoard(benchmark::State& state) {
    HeadlessRunner run;
    MakeBoard(5, 7);
    MakeStage(40);
    run.Frames(3);
    int mask = LayerMask::GetMask({"Tile"});
    std::size_t before = benchsupport::AllocationCount();
    int hits = 0;
    for (auto _ : state) {
        // Zero length turns the ray into a test of its starting point, and the direction no longer
        // matters. The point lies nearest the tile centred at (2, -13), in column 2 and row 3. The
        // mask leaves the 40 fighters out of the result.
        RaycastHit2D hit = Physics2D::Raycast({2.2f, -13.1f}, {0, 1}, 0, mask);
        hits += hit ? 1 : 0;
    }
    // Uses the sum, so the compiler can't drop the queries as dead code.
    benchmark::DoNotOptimize(hits);
    ReportAllocations(state, before);
}
BENCHMARK(BM_PointTestOnTheBoard)->Unit(benchmark::kMicrosecond);

ParticleSystem* MakeEmitterAtCap(int max) {
    ParticleSettings s;
    s.MaxParticles = max;
    // A second's emission alone fills the cap, and particles live at least 1.5 s, so emission
    // keeps pressing against the limit: at 1000 a second and 2 s on average, about 2000 would be
    // alive without it.
    s.RateOverTime = static_cast<float>(max);
    s.Lifetime = FloatRange(1.5f, 2.5f);
    s.Speed = FloatRange(0.5f, 2);
    s.Spread = 90;
    s.Gravity = {0, -1};
    s.SizeOverLife = {1, 0.2f};
    s.ColorOverLife = ColorGradient::Between(Color::White(), Color::Clear());
    auto* ps = GameObject::Create("dust")->AddComponent<ParticleSystem>();
    ps->SetSettings(s);
    // 240 steps are 4 s, longer than the longest lifetime of 2.5 s, so the first particles have
    // died and been replaced before measuring starts.
    for (int i = 0; i < 240; ++i)
        ps->Simulate(kFrame);
    return ps;
}

void BM_ParticleSimulate(benchmark::State& state) {
    HeadlessRunner run;
    ParticleSystem* ps = MakeEmitterAtCap(static_cast<int>(state.range(0)));
    std::size_t before = benchsupport::AllocationCount();
    // Steps the emitter directly instead of running a frame, so the rest of the engine's loop
    // isn't timed.
    for (auto _ : state)
        ps->Simulate(kFrame);
    ReportAllocations(state, before);
    // The count read at the end stands for each iteration, which relies on the emitter staying
    // near its cap.
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleSimulate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParticleDraw(benchmark::State& state) {
    HeadlessRunner run;
    ParticleSystem* ps = MakeEmitterAtCap(1000);
    DrawList list;
    ps->Draw(list); // the list's buffers grow once
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        // Without this each pass would add to the last one's geometry. The particles aren't
        // stepped here, so each pass draws the same state.
        list.Clear();
        ps->Draw(list);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMicrosecond);

void BM_FrameWithKeyedAnimators(benchmark::State& state) {
    HeadlessRunner run;
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState bob;
    bob.Name = "Bob";
    bob.Duration = 0.6f;
    bob.Loop = true;
    AnimationTrack track;
    track.Property = AnimatedProperty::LocalPosition;
    // Only the middle key gets a value. The first and last keep the same default, so the loop
    // closes without a jump; the last one's time matches the state's duration of 0.6 s.
    track.Keys.resize(3);
    track.Keys[1].Time = 0.3f;
    track.Keys[1].Value = {0, 0.1f, 0};
    track.Keys[2].Time = 0.6f;
    // The braces copy the track, and the next line copies the state, so both have to be filled in
    // before this point.
    bob.Tracks = {track};
    controller->States = {bob};
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("head")->AddComponent<Animator>()->SetController(controller);
    run.Frames(3);
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        run.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithKeyedAnimators)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
