// 10,000 live frame routines cycling through the shared waits and nested
// helper routines. Reports the time of one frame and the heap allocations
// per steady-state frame (counted by the global operator new; the goal
// is none: coroutine frames come from the frame pool).
#include "AllocationCounter.h"
#include "core/FrameRoutineHelper.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/routine/FramePool.h"
#include "engine/scene/Time.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using engine::NextFrame;
using engine::Routine;
using engine::TimedWait;

constexpr int kRoutines = 10000;

const TimedWait* const kWaits[] = {
    &FrameRoutineHelper::WaitFor50MilliSeconds,  &FrameRoutineHelper::WaitFor100MilliSeconds,
    &FrameRoutineHelper::WaitFor200MilliSeconds, &FrameRoutineHelper::WaitFor300MilliSeconds,
    &FrameRoutineHelper::WaitFor400MilliSeconds, &FrameRoutineHelper::WaitFor500MilliSeconds,
    &FrameRoutineHelper::WaitFor600MilliSeconds, &FrameRoutineHelper::WaitFor700MilliSeconds,
    &FrameRoutineHelper::WaitFor800MilliSeconds, &FrameRoutineHelper::WaitFor900MilliSeconds,
    &FrameRoutineHelper::WaitFor1Second,
};
constexpr int kWaitCount = static_cast<int>(std::size(kWaits));

struct Unit : engine::Component {};

// A unit's tick: a shared wait, nested helper routines, a frame.
Routine Tick(int index) {
    for (int turn = index;; ++turn) {
        co_await *kWaits[turn % kWaitCount];
        co_await FrameRoutineHelper::WaitForSeconds(0.1f);
        co_await FrameRoutineHelper::DoAfterFrames(1, {});
        co_await NextFrame{};
    }
}

// The same pacing with the shared waits alone, to show what nesting costs.
Routine SharedWaitsOnly(int index) {
    for (int turn = index;; ++turn) {
        co_await *kWaits[turn % kWaitCount];
        co_await NextFrame{};
    }
}

// Whole engine frames, or only the routine phase of each frame (the resume
// walk without the per-frame steps of the 20,000 components around it).
enum class Measure { WholeFrame, RoutinePhase };

void RunFrames(benchmark::State& state, Routine (*body)(int), Measure measure) {
    engine::HeadlessRunner run{1};
    for (int i = 0; i < kRoutines; ++i)
        engine::GameObject::Create("unit")->AddComponent<Unit>()->StartRoutine(body(i));
    // The frame pool grows to the most frames ever alive at once, which the
    // drifting phases of the routines reach only after a while.
    run.Seconds(20);
    auto& routines = run.GetEngine().Routines();
    uint64_t frame = engine::Time::FrameCount();
    const float delta = run.Delta();
    const std::size_t poolBlocksBefore = engine::FramePool::HeapBlocks();
    const std::size_t allocationsBefore = benchsupport::AllocationCount();
    for (auto _ : state) {
        if (measure == Measure::WholeFrame) {
            run.Step();
        } else {
            routines.BeginFrame(++frame);
            routines.ResumeAll(delta, delta);
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - allocationsBefore) / frames;
    state.counters["pool_blocks_added"] =
        static_cast<double>(engine::FramePool::HeapBlocks() - poolBlocksBefore);
    state.counters["pool_blocks"] = static_cast<double>(engine::FramePool::HeapBlocks());
    state.counters["live_routines"] = static_cast<double>(run.GetEngine().Routines().LiveCount());
    state.counters["routine_frames_per_s"] =
        benchmark::Counter(frames * kRoutines, benchmark::Counter::kIsRate);
}

void BM_FrameWithNestedHelpers(benchmark::State& state) {
    RunFrames(state, Tick, Measure::WholeFrame);
}
void BM_RoutinePhaseWithNestedHelpers(benchmark::State& state) {
    RunFrames(state, Tick, Measure::RoutinePhase);
}
void BM_FrameOnSharedWaits(benchmark::State& state) {
    RunFrames(state, SharedWaitsOnly, Measure::WholeFrame);
}
void BM_RoutinePhaseOnSharedWaits(benchmark::State& state) {
    RunFrames(state, SharedWaitsOnly, Measure::RoutinePhase);
}
BENCHMARK(BM_FrameWithNestedHelpers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinePhaseWithNestedHelpers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOnSharedWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinePhaseOnSharedWaits)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
