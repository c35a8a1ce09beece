// What tweens cost per frame: advancing 10,000 position tweens, the same
// inside a whole engine frame against a frame without tweens, and creating
// and killing tweens. "allocs" counts heap allocations per iteration.
#include "AllocationCounter.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

std::vector<Transform*> MakeObjects(int count) {
    std::vector<Transform*> out;
    for (int i = 0; i < count; ++i)
        out.push_back(&GameObject::Create("mover")->GetTransform());
    return out;
}

// Endless yoyo moves, so that every tween stays alive for the whole run.
void StartMoves(const std::vector<Transform*>& transforms) {
    // Targets and durations vary by index so the tweens don't run in step. Object 205 moves to x =
    // 5 (205 % 100) in 0.7 s, since 205 % 7 is 2; durations range from 0.5 to 1.1 s.
    for (std::size_t i = 0; i < transforms.size(); ++i)
        Tweens::Move(*transforms[i], {static_cast<float>(i % 100), 5, 0},
                     0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
}

// The caller samples before after its setup and just ahead of its loop; kAvgIterations then
// divides the difference by the iteration count.
void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_AdvanceTenThousandMoves(benchmark::State& state) {
    HeadlessRunner run;
    StartMoves(MakeObjects(kTweens));
    // Runs a few whole frames first, so that work done only when the tweens start is not counted.
    run.Frames(3);
    TweenManager& tweens = TweenManager::Current();
    std::size_t before = benchsupport::AllocationCount();
    // Advances the manager directly, leaving the rest of the engine frame out of the measurement.
    for (auto _ : state)
        tweens.Advance(kFrame, kFrame);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceTenThousandMoves)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTenThousandMoves(benchmark::State& state) {
    HeadlessRunner run;
    auto objects = MakeObjects(kTweens);
    // Argument 0 steps the same 10,000 objects without tweens, so subtracting its time from that
    // of argument 1 gives the tweens' share of a frame.
    if (state.range(0))
        StartMoves(objects);
    run.Frames(3);
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        run.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithTenThousandMoves)->Arg(0)->Arg(1)->ArgName("tweens")->Unit(benchmark::kMicrosecond);

// A thousand tweens created, advanced once and killed per iteration.
void BM_CreateAndKillThousand(benchmark::State& state) {
    HeadlessRunner run;
    auto objects = MakeObjects(1000);
    // Sized once up front and overwritten each round, so storing the handles allocates nothing in
    // the loop.
    std::vector<Tween> handles(objects.size());
    TweenManager& tweens = TweenManager::Current();
    auto churn = [&] {
        for (std::size_t i = 0; i < objects.size(); ++i)
            handles[i] = Tweens::LocalMove(*objects[i], {1, 2, 0}, 1).SetEase(Ease::OutBack);
        tweens.Advance(kFrame, kFrame);
        for (Tween& h : handles)
            h.Kill();
        tweens.Advance(kFrame, kFrame); // reclaims the slots
    };
    // One uncounted round lets storage grow to a thousand tweens first; the count then shows what
    // repeated rounds allocate.
    churn();
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        churn();
    ReportAllocations(state, before);
    // An item is one tween's whole life: created, advanced and killed, a thousand per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_CreateAndKillThousand)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
