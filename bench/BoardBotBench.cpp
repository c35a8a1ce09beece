// How fast the bot plays the board headless: simulated seconds of the game
// scene per wall-clock second ("speedup"), with the bot dropping a nest
// whenever a group holds one; the same over the level's whole first loop at a
// human's pace. Also the cost of one policy decision.
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "lab/BoardBot.h"
#include "scenes/GameScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clutchbound::Gameplay::BoardBot;

// A throwaway save folder for the whole run.
struct BenchData {
    std::string path;
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchbound-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path = made;
        engine::Paths::SetPersistentDataPath(path);
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        engine::Log::SetConsoleEnabled(false);
        Clutchbound::General::GameScene::Register();
    }
    ~BenchData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The game scene with the bot at its board.
struct Session {
    engine::HeadlessRunner run{7};
    engine::EventSystem events{run.GetEngine()};
    BoardBot bot{events};
    Session() {
        static BenchData data;
        engine::SceneManager::LoadScene("Game");
        run.Step();
    }
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            bot.Tick();
            run.Step();
        }
    }
};

// Each iteration plays ten seconds of game time, 600 frames at 1/60 s.
void BM_BotPlaysTheBoard(benchmark::State& state) {
    Session session;
    for (auto _ : state)
        session.Play(600);
    const BoardBot::Stats& stats = session.bot.GetStats();
    state.counters["speedup"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves"] = static_cast<double>(stats.moves);
    state.counters["completions"] = static_cast<double>(stats.completions);
    state.counters["restarts"] = static_cast<double>(stats.restarts);
}
BENCHMARK(BM_BotPlaysTheBoard)->Unit(benchmark::kMillisecond);

// The whole first loop of the level, the bot dropping at a human's pace of
// 2.5 s, buying upgrades and closing the panels: simulated seconds per wall
// second ("speedup") over the loop, and how long the loop took in game time.
void BM_BotPlaysTheFirstLoop(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        session.bot.SetPace(2.5f);
        const auto start = std::chrono::steady_clock::now();
        const float begin = engine::Time::GameTime();
        while (session.bot.GetStats().loops < 1 && engine::Time::GameTime() - begin < 3600)
            session.Play(60);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double simulated = engine::Time::GameTime() - begin;
        state.counters["speedup"] = simulated / wall;
        state.counters["loop_minutes"] = simulated / 60;
        state.counters["upgrades"] = static_cast<double>(session.bot.GetStats().upgrades);
        state.counters["game_overs"] = static_cast<double>(session.bot.GetStats().gameOvers);
    }
}
BENCHMARK(BM_BotPlaysTheFirstLoop)->Unit(benchmark::kSecond)->Iterations(1);

// One look over the full 5 x 6 board for the best drop of three groups.
void BM_BotChoosesADrop(benchmark::State& state) {
    Session session;
    // Half fill the board so that the regions have something to walk.
    session.Play(60 * 20);
    // Every group holding a nest, as when the player looks for a drop.
    for (auto* group : Clutchbound::Gameplay::ContainerGroupManager::Instance()->ContainerGroups())
        group->RefreshImmediately();
    session.run.Frames(2);
    if (!BoardBot::Choose())
        state.SkipWithError("no drop to choose");
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardBot::Choose());
}
BENCHMARK(BM_BotChoosesADrop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
