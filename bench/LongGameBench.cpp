// The bot at full speed through a long game, headless, at the fixed 1/60 s
// step: for every minute of game time, the fighters alive at its end, the
// median, 95th percentile and worst frame (the bot's turn and the engine's
// step, wall clock), and the process's resident memory. LONG_GAME_MINUTES
// sets the length (60), LONG_GAME_SEED the seed (1).
//
// BM_WindowLastMinute plays the same bot for WINDOW_GAME_MINUTES (30) in a
// real window (needs DISPLAY: an X server or Xvfb) and draws and presents
// the scene's first frame and then only the last minute, every frame,
// without vsync: mean, median, p95 and worst frame, and each frame over
// 33 ms by phase.
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/stage/Unit.h"
#include "lab/BoardBot.h"
#include "scenes/GameScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clutchbound::Gameplay::BoardBot;
using Clutchbound::Gameplay::Faction;
using Clutchbound::Gameplay::Unit;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// A throwaway save folder and the game's assets and scenes, for one run;
// empty when no folder could be made.
std::string ScratchGame(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    engine::Paths::SetPersistentDataPath(pattern);
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    engine::Log::SetConsoleEnabled(false);
    Clutchbound::General::GameScene::Register();
    return pattern;
}

void BM_LongGame(benchmark::State& state) {
    const int minutes = EnvInt("LONG_GAME_MINUTES", 60);
    const int seed = EnvInt("LONG_GAME_SEED", 1);
    const std::string pattern = ScratchGame("clutchbound-long");
    if (pattern.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double worstOverall = 0, worstP95 = 0, lastRss = 0, peakRss = 0;
    for (auto _ : state) {
        engine::HeadlessRunner run{static_cast<uint64_t>(seed)};
        engine::EventSystem events{run.GetEngine()};
        BoardBot bot{events};
        engine::SceneManager::LoadScene("Game");
        run.Step();
        std::printf("minute  fighters  median_ms  p95_ms  worst_ms  rss_mb\n");
        std::vector<double> frames;
        frames.reserve(3600);
        for (int minute = 1; minute <= minutes; ++minute) {
            frames.clear();
            for (int frame = 0; frame < 3600; ++frame) {
                const auto t0 = std::chrono::steady_clock::now();
                bot.Tick();
                run.Step();
                const auto t1 = std::chrono::steady_clock::now();
                frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // A frame a player would notice, with its steady-clock time,
                // to find it in a profile recorded with -k CLOCK_MONOTONIC.
                if (frames.back() > 33)
                    std::printf("frame %d of minute %d: %.1f ms, ending at %.6f s\n", frame, minute,
                                frames.back(), std::chrono::duration<double>(t1.time_since_epoch()).count());
            }
            const std::size_t fighters =
                Unit::Units.Count(Faction::Player) + Unit::Units.Count(Faction::Enemy);
            const double median = Percentile(frames, 0.5), p95 = Percentile(frames, 0.95);
            const double worst = frames.back();
            lastRss = ResidentMb();
            peakRss = std::max(peakRss, lastRss);
            worstOverall = std::max(worstOverall, worst);
            worstP95 = std::max(worstP95, p95);
            std::printf("%6d  %8zu  %9.3f  %6.3f  %8.2f  %6.1f\n", minute, fighters, median, p95, worst,
                        lastRss);
            std::fflush(stdout);
        }
        const BoardBot::Stats& stats = bot.GetStats();
        state.counters["game_overs"] = stats.gameOvers;
        state.counters["loops"] = stats.loops;
    }
    state.counters["worst_frame_ms"] = worstOverall;
    state.counters["worst_minute_p95_ms"] = worstP95;
    state.counters["rss_end_mb"] = lastRss;
    state.counters["rss_peak_mb"] = peakRss;
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_LongGame)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WindowLastMinute(benchmark::State& state) {
    const int minutes = EnvInt("WINDOW_GAME_MINUTES", 30);
    const int seed = EnvInt("LONG_GAME_SEED", 1);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: start an X server (Xvfb) for a real window");
        return;
    }
    const std::string pattern = ScratchGame("clutchbound-window");
    if (pattern.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double mean = 0, worst = 0, median = 0, p95 = 0;
    std::size_t fighters = 0;
    for (auto _ : state) {
        // The window exists from the start, so that art rasterises for its size.
        std::unique_ptr<engine::Display> display = engine::Display::OpenWindow(engine::DisplayOptions{});
        if (!display) {
            state.SkipWithError("no window");
            return;
        }
        engine::HeadlessRunner run{static_cast<uint64_t>(seed)};
        engine::EventSystem events{run.GetEngine()};
        BoardBot bot{events};
        engine::SceneManager::LoadScene("Game");
        run.Step();
        // The scene's first picture, as the game draws it when the scene
        // starts: its art's textures are made and the GL driver warms up
        // (55 ms of the present under Xvfb's software GL). Drawn first in the
        // last minute instead, it was that minute's one frame of 68 ms.
        engine::Renderer::RenderFrame(*display);
        display->Present();
        for (int frame = 0; frame < (minutes - 1) * 3600; ++frame) {
            bot.Tick();
            run.Step();
        }
        std::vector<double> frames;
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        for (int frame = 0; frame < 3600; ++frame) {
            const auto t0 = Clock::now();
            bot.Tick();
            run.Step();
            const auto t1 = Clock::now();
            engine::Renderer::RenderFrame(*display);
            const auto t2 = Clock::now();
            display->Present();
            const auto t3 = Clock::now();
            frames.push_back(ms(t0, t3));
            // A frame a player would notice, by phase, to tell what it was.
            if (frames.back() > 33)
                std::printf(
                    "frame %d of the last minute: %.1f ms (bot and step %.1f, draw %.1f, present %.1f)\n",
                    frame, frames.back(), ms(t0, t1), ms(t1, t2), ms(t2, t3));
        }
        fighters = Unit::Units.Count(Faction::Player) + Unit::Units.Count(Faction::Enemy);
        for (double ms : frames)
            mean += ms / static_cast<double>(frames.size());
        worst = *std::max_element(frames.begin(), frames.end());
        // Apart from the mean: a landing's one long frame weighs on it alone.
        median = Percentile(frames, 0.5);
        p95 = Percentile(frames, 0.95);
    }
    state.counters["fighters"] = static_cast<double>(fighters);
    state.counters["mean_frame_ms"] = mean;
    state.counters["worst_frame_ms"] = worst;
    state.counters["median_frame_ms"] = median;
    state.counters["p95_frame_ms"] = p95;
    state.counters["mean_fps"] = mean > 0 ? 1000 / mean : 0;
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_WindowLastMinute)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
