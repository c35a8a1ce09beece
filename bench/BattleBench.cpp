// Frame cost of the battle with N fighters in melee (half on each side, at
// each other's throats, too tough to die during the run) or walking (the two
// sides far apart, crawling towards each other, so that every fighter walks
// and asks for its nearest enemy every frame): the update alone (behaviour
// routines, targeting, physics, tweens, health bars), with the exponent of
// its growth fitted over the sizes, and update
// plus drawing at 1080 x 1920 on SDL's offscreen driver, against a bare SDL
// loop drawing the same sprites at the same places in the same run. The
// main thread's CPU time is counted apart from the process's other threads
// (the GL driver draws on the CPU on this machine). Heap allocations per
// steady frame are counted with the pools warm. Resident memory is taken
// before an army, at its height and a minute and a half after it fell.
#include "AllocationCounter.h"
#include "core/ObjectPooler.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RawDraw.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Transform.h"
#include "game/stage/Minion.h"
#include "game/stage/StageBuilder.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/Unit.h"
#include "game/stage/effects/EffectContent.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Clutchbound::Gameplay;

namespace {

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double ProcessMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Battle {
    std::vector<std::shared_ptr<MinionConfig>> records; // outlive the fighters
    engine::LogCapture quiet;
    engine::HeadlessRunner run{11};
    std::unique_ptr<engine::Display> display;
    engine::Camera* camera = nullptr;
    StageManager* stage = nullptr;
    double residentBefore = 0; // MB, the stage built and no fighter on it

    // Walking: the two sides far apart, crawling; AlliesStanding: every
    // fighter on the king's side, standing (nobody to fight); Summoned: the
    // melee's two sides brought on as the game brings them, within the band.
    enum class Shape { Melee, Walking, AlliesStanding, Summoned };

    Battle(int count, bool draw, Shape shape = Shape::Melee) {
        const bool alliesOnly = shape == Shape::AlliesStanding;
        const bool inBand = alliesOnly || shape == Shape::Summoned;
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        if (draw) {
            engine::DisplayOptions o;
            o.width = 1080;
            o.height = 1920;
            o.hidden = true;
            display = engine::Display::OpenWindow(o);
        }
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(6);
        std::optional<EffectContent> effects = EffectContent::Load();
        std::optional<StageLayout> layout = StageLayout::Load();
        effects->RegisterPools();
        StageBuilder::RegisterPoolTemplates(effects->Arrow);
        auto* pooler = engine::GameObject::Create("ObjectPooler")
                           ->AddComponent<Brindlecap::BCObjectPooler::ObjectPooler>();
        for (const char* record : {"pools/effects", "pools/projectiles"})
            pooler->PoolsCollection().push_back(Brindlecap::BCObjectPooler::ObjectPoolsSO::Load(record));
        pooler->Initialize();
        StageParts parts = StageBuilder::Build(*layout, false);
        stage = parts.Stage;
        // Crowds of thousands measure how the battle's cost grows, which the
        // stage's band cannot hold: it would press them into one pile. The
        // landing keeps the band, as in the game.
        if (!inBand)
            stage->SetBand({}, 0, 0, 0, layout->Rig.Radius);
        residentBefore = ResidentMb();
        // Every kind, too tough to fall while measured.
        const char* kinds[] = {"ally_weak",     "ally_normal", "ally_strong", "goblin",
                               "goblin_archer", "orc_brute",   "orc_shaman"};
        for (const char* kind : kinds) {
            auto record =
                std::make_shared<MinionConfig>(*StageRecords::Minion(std::string("stage/minions/") + kind));
            record->SetBaseHealth(100000000);
            // Walkers crawl: still far apart when measured.
            if (shape == Shape::Walking)
                record->SetMoveSpeed(0.002f);
            records.push_back(record);
        }
        // Walkers stand in two wide bands that the measured frames cannot close.
        const float nearEdge = shape == Shape::Walking ? 12.0f : 0.3f;
        const float farEdge = shape == Shape::Walking ? 40.0f : 3.0f;
        if (shape == Shape::Summoned)
            Summon(count);
        for (int i = 0; shape != Shape::Summoned && i < count; ++i) {
            const bool ally = alliesOnly || i % 2 == 0;
            auto& record =
                records[static_cast<std::size_t>(ally ? (alliesOnly ? i : i / 2) % 3 : 3 + (i / 2) % 4)];
            record->SetFaction(ally ? Faction::Player : Faction::Enemy);
            float x = engine::Random::Range(nearEdge, farEdge) * (ally ? -1.0f : 1.0f);
            parts.Stage->SpawnMinion(record.get(), {x, engine::Random::Range(1.3f, 2.5f), 0});
        }
        // Into melee, with every pool grown to what the fight needs.
        for (int i = 0; i < 600; ++i)
            run.Step();
        if (display)
            engine::Renderer::RenderFrame(*display);
    }

    // Half the fighters are allies, summoned into the king's spawn area
    // through the landing: those with no free spot wait out of the
    // collisions, as a summoned army does. The other half are enemies at
    // their spawn area, landed the same way: a level's wave brings at most
    // a few dozen, so the game has no rule for hundreds of them at once, and
    // without the landing they would be the pile the melee's crowd is (put
    // down at random points with no band): a pile the game never makes,
    // whose contacts leave Box2D holding 47 MB of blocks for a thousand
    // fighters for as long as the world lives.
    void Summon(int count) {
        for (int i = 0; i < count; ++i) {
            const bool ally = i % 2 == 0;
            Minion* minion = stage->SpawnMinion(
                records[static_cast<std::size_t>(ally ? (i / 2) % 3 : 3 + (i / 2) % 4)].get());
            if (minion && !ally)
                stage->Land(*minion, minion->GetTransform().Position());
        }
    }

    void Finish() {
        display->Present();
        benchmark::DoNotOptimize(display->ReadPixel(540, 960));
    }

    // The drawn sprites as plain quads, in the renderer's order.
    std::vector<engine::RawQuad> RawQuads() const {
        std::vector<engine::SpriteRenderer*> sprites;
        for (engine::Renderable* r : engine::Renderable::All())
            if (auto* s = dynamic_cast<engine::SpriteRenderer*>(r);
                s && s->Sprite() && s->IsActiveAndEnabled())
                sprites.push_back(s);
        std::stable_sort(sprites.begin(), sprites.end(), [](auto* a, auto* b) {
            if (a->SortingLayerID() != b->SortingLayerID())
                return a->SortingLayerID() < b->SortingLayerID();
            return a->SortingOrder() < b->SortingOrder();
        });
        std::vector<engine::RawQuad> quads;
        const float ppu = camera->PixelsPerUnit();
        for (auto* s : sprites) {
            engine::Rect b = s->Bounds();
            const engine::Texture* t = s->Sprite()->TextureFor(ppu / s->Sprite()->PixelsPerUnit());
            quads.push_back({t, {540 + b.x * ppu, 960 - b.YMax() * ppu, b.width * ppu, b.height * ppu}});
        }
        return quads;
    }
};

// A place for a debugger's breakpoint: allocations after it are the steady frames'.
// With BATTLE_TRACE set, a debugger's breakpoint on the allocator under the
// condition g_tracing shows where a steady frame still allocates.
volatile bool g_tracing = false;
[[gnu::noinline]] void Traced() {
    g_tracing = true;
}

// The median update of each size, by shape, for the fitted exponents.
std::map<std::string, std::map<int, double>> g_updates;

double UpdateFrames(benchmark::State& state, Battle& battle, const char* shape) {
    std::vector<double> cpu;
    std::uint64_t builds = Unit::Grid.Builds();
    for (auto _ : state) {
        double t0 = ThreadMs();
        battle.run.Step();
        cpu.push_back(ThreadMs() - t0);
    }
    const double median = Median(cpu);
    state.counters["update_main_cpu_ms"] = median;
    state.counters["grid_builds_per_frame"] =
        static_cast<double>(Unit::Grid.Builds() - builds) / static_cast<double>(cpu.size());
    state.counters["fighters"] =
        static_cast<double>(Unit::Units.Count(Faction::Player) + Unit::Units.Count(Faction::Enemy));
    g_updates[shape][static_cast<int>(state.range(0))] = median;
    return median;
}

// The least-squares slope of log(update) over log(fighters): 1 is linear.
void PrintExponents() {
    for (const auto& [shape, bySize] : g_updates) {
        if (bySize.size() < 2)
            continue;
        double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
        for (const auto& [size, ms] : bySize) {
            const double x = std::log(size), y = std::log(std::max(ms, 1e-6));
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            ++n;
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        std::printf("%s update grows as fighters^%.2f over %d to %d fighters\n", shape.c_str(), slope,
                    bySize.begin()->first, bySize.rbegin()->first);
    }
}

void BM_BattleWalkingUpdate(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), false, Battle::Shape::Walking);
    UpdateFrames(state, battle, "walking");
}

void BM_BattleUpdate(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), false);
    UpdateFrames(state, battle, "melee");
    // Heap allocations of a steady frame, pools and tween slots warm: 500
    // fighters' arrow pool is still filling after 600 frames.
    for (int i = 0; i < 3000; ++i)
        battle.run.Step();
    const std::size_t before = benchsupport::AllocationCount();
    if (std::getenv("BATTLE_TRACE"))
        Traced();
    const int frames = 300;
    for (int i = 0; i < frames; ++i)
        battle.run.Step();
    g_tracing = false;
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / frames;
}

// Resident memory before an army of N (brought on as the game brings one),
// at its height, and after it fell and a small fight went on for a minute
// and a half (long enough for the pools to give back what waited unused).
void BM_MemoryAfterTheArmyFalls(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle(static_cast<int>(state.range(0)), false, Battle::Shape::Summoned);
        const double peak = ResidentMb();
        std::vector<Unit*> everyone;
        for (const auto& [side, set] : Unit::Units)
            for (Unit* unit : set)
                everyone.push_back(unit);
        for (Unit* unit : everyone)
            unit->TakeDamage(unit->Health());
        // The worst frame of the last half minute, where the pools drain
        // and hand the heap back.
        double worstDraining = 0;
        for (int frame = 0; frame < 90 * 60; ++frame) {
            // One fighter a second comes and goes: the pools are in use.
            if (frame % 60 == 0)
                battle.stage->SpawnMinion(battle.records[0].get(), {0, 1.5f, 0});
            else if (frame % 60 == 30)
                for (Unit* unit : std::vector<Unit*>(Unit::Units[Faction::Player].begin(),
                                                     Unit::Units[Faction::Player].end()))
                    unit->TakeDamage(unit->Health());
            const double t0 = ThreadMs();
            battle.run.Step();
            if (frame >= 60 * 60)
                worstDraining = std::max(worstDraining, ThreadMs() - t0);
        }
        state.counters["rss_before_mb"] = battle.residentBefore;
        state.counters["rss_peak_mb"] = peak;
        state.counters["rss_after_mb"] = ResidentMb();
        state.counters["worst_frame_draining_ms"] = worstDraining;
        state.counters["kept_fighters_after"] =
            static_cast<double>(engine::ObjectPool<Minion>::Current().ParkedCount());
    }
}
BENCHMARK(BM_MemoryAfterTheArmyFalls)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattleFrameVsBareSdl(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    if (!battle.display) {
        state.SkipWithError("no accelerated display");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursWall, oursMain, oursOther, bareWall, bareMain, bareOther;
    for (auto _ : state) {
        auto w0 = Clock::now();
        double m0 = ThreadMs(), p0 = ProcessMs();
        battle.run.Step();
        engine::Renderer::RenderFrame(*battle.display);
        battle.Finish();
        double m1 = ThreadMs(), p1 = ProcessMs();
        auto w1 = Clock::now();
        state.PauseTiming();
        std::vector<engine::RawQuad> quads = battle.RawQuads();
        state.ResumeTiming();
        auto w2 = Clock::now();
        double m2 = ThreadMs(), p2 = ProcessMs();
        battle.display->Clear({0, 0, 0, 1});
        engine::DrawRaw(*battle.display, quads);
        battle.Finish();
        double m3 = ThreadMs(), p3 = ProcessMs();
        auto w3 = Clock::now();
        oursWall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
        oursMain.push_back(m1 - m0);
        oursOther.push_back((p1 - p0) - (m1 - m0));
        bareWall.push_back(std::chrono::duration<double, std::milli>(w3 - w2).count());
        bareMain.push_back(m3 - m2);
        bareOther.push_back((p3 - p2) - (m3 - m2));
    }
    const double o = Median(oursWall), b = Median(bareWall);
    state.counters["game_ms"] = o;
    state.counters["bare_sdl_ms"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["game_main_cpu_ms"] = Median(oursMain);
    state.counters["game_driver_cpu_ms"] = Median(oursOther);
    state.counters["bare_main_cpu_ms"] = Median(bareMain);
    state.counters["bare_driver_cpu_ms"] = Median(bareOther);
    state.counters["draw_calls"] =
        static_cast<double>(engine::Renderer::RenderFrame(*battle.display).batches);
    state.counters["bare_quads"] = static_cast<double>(battle.RawQuads().size());
    state.counters["main_cpu_ratio"] = Median(bareMain) > 0 ? Median(oursMain) / Median(bareMain) : 0;
}

// Every ally teleported back at once, as between waves: the frame their
// souls land in, and the worst frame from the teleport to 3 s after the
// landing. Before, the whole army landed in the small spawn area and Box2D
// resolved the pile in one step.
void BM_BattleLanding(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), false, Battle::Shape::AlliesStanding);
    std::vector<Unit*> allies(Unit::Units[Faction::Player].begin(), Unit::Units[Faction::Player].end());
    double landing = 0, worst = 0, before = 0;
    std::size_t pending = 0;
    for (auto _ : state) {
        std::vector<double> steady;
        for (int i = 0; i < 60; ++i) {
            double t0 = ThreadMs();
            battle.run.Step();
            steady.push_back(ThreadMs() - t0);
        }
        before = Median(steady);
        for (Unit* unit : allies)
            static_cast<Minion*>(unit)->Teleport();
        bool landed = false;
        worst = 0;
        int after = -1;
        while (after < 180) {
            double t0 = ThreadMs();
            battle.run.Step();
            const double ms = ThreadMs() - t0;
            worst = std::max(worst, ms);
            if (!landed && std::none_of(allies.begin(), allies.end(), [](Unit* u) { return u->Hidden(); })) {
                landed = true;
                landing = ms;
            }
            if (landed)
                ++after;
        }
        pending = battle.stage->PendingLandings();
    }
    state.counters["steady_ms"] = before;
    state.counters["landing_frame_ms"] = landing;
    state.counters["worst_frame_3s_ms"] = worst;
    state.counters["out_of_collisions_after_3s"] = static_cast<double>(pending);
}

BENCHMARK(BM_BattleLanding)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The sizes the exponent is fitted over.
void FighterCounts(benchmark::internal::Benchmark* b) {
    for (int count : {50, 200, 500, 1000, 2000})
        b->Arg(count);
    b->Unit(benchmark::kMillisecond)->MinTime(1);
}
BENCHMARK(BM_BattleUpdate)->Apply(FighterCounts);
BENCHMARK(BM_BattleWalkingUpdate)->Apply(FighterCounts);
BENCHMARK(BM_BattleFrameVsBareSdl)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no X server needed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintExponents();
    benchmark::Shutdown();
    return 0;
}
