// What the battle's pooled effects cost once their pools are warm: a frame in
// which a hit effect of each kind and a die puff are taken, a soul is sent
// across the stage with an arrival action, and coins fly to the counter, while
// the earlier ones play out and go back to their pools by themselves.
// "allocs" counts heap allocations per frame (the goal is 0).
#include "AllocationCounter.h"
#include "core/ObjectPooler.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/content/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/CombatEffects.h"
#include "game/stage/effects/EffectContent.h"
#include "game/stage/effects/SoulEffect.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Clutchbound::Gameplay;
using namespace Brindlecap::BCObjectPooler;

int arrivals = 0;

// One frame's new effects at a fighter's position; kinds is a mask of the
// six (blood 1, flash 2, magic 4, die puff 8, soul 16, coin 32).
void SpawnEffects(int frame, int kinds) {
    const engine::Vector3 at{static_cast<float>(frame % 7) * 0.5f - 1.5f, 1.7f, 0};
    if (kinds & 1)
        if (auto* hit = ObjectPooler::Get<HitBloodEffect>())
            hit->GetTransform().SetPosition(at);
    if (kinds & 2)
        if (auto* hit = ObjectPooler::Get<HitFlashEffect>())
            hit->GetTransform().SetPosition(at);
    if (kinds & 4)
        if (auto* hit = ObjectPooler::Get<HitMagicEffect>())
            hit->GetTransform().SetPosition(at);
    if (kinds & 8 && frame % 4 == 0)
        if (auto* puff = ObjectPooler::Get<DieEffect>())
            puff->GetTransform().SetPosition(at);
    if (kinds & 16 && frame % 6 == 0)
        if (auto* soul = ObjectPooler::Get<SoulEffect>()) {
            soul->GetTransform().SetPosition({0, -3, 0});
            soul->OnComplete().Add([] { ++arrivals; });
            soul->Play(at);
        }
    if (kinds & 32 && frame % 2 == 0)
        CoinToUI::Spawn(at, [] { ++arrivals; });
}

void BM_PooledEffectsFrame(benchmark::State& state) {
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    engine::HeadlessRunner run(1);
    PoolTemplates::Clear();
    std::optional<EffectContent> content = EffectContent::Load();
    if (!content) {
        state.SkipWithError("the effects' content does not load");
        return;
    }
    content->RegisterPools();
    auto* pooler = engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/effects"));
    pooler->Initialize();
    // Warm up: two seconds of effects grow every pool to its peak.
    int frame = 0;
    for (; frame < 120; ++frame) {
        SpawnEffects(frame, static_cast<int>(state.range(0)));
        run.Step();
    }
    const std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        SpawnEffects(frame++, static_cast<int>(state.range(0)));
        run.Step();
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["arrivals"] = arrivals;
    PoolTemplates::Clear();
}
// All kinds together, then each on its own: blood, flash, magic, die puff,
// soul, coin.
BENCHMARK(BM_PooledEffectsFrame)->Iterations(600)->Arg(63)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

} // namespace

BENCHMARK_MAIN();
