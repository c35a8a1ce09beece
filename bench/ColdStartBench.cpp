// Cold start in a real window (needs DISPLAY, an X server or Xvfb): the time
// from starting the game's executable to the first input it takes after its
// first picture, against a bare SDL program's first present on the same
// display (this program run again with --bare: engine/app/BareStart). Both
// are timed from outside, from the spawn to the line the process prints.
#include "engine/app/BareStart.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string g_self;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from the spawn to the first output line that begins with
// expected; negative when the process ends without printing it.
double TimeToLine(const std::vector<std::string>& argv, const std::string& expected) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double found = -1;
    if (spawned == 0) {
        FILE* lines = fdopen(out[0], "r");
        char line[512];
        while (lines && std::fgets(line, sizeof line, lines)) {
            if (found < 0 && std::strncmp(line, expected.c_str(), expected.size()) == 0)
                found = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count();
        }
        if (lines)
            std::fclose(lines);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(out[0]);
    }
    return found;
}

double g_bare = 0, g_game = 0;

void Measure(benchmark::State& state, const std::vector<std::string>& argv, const std::string& line,
             double& median) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: start an X server (Xvfb) for a real window");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = TimeToLine(argv, line);
        if (ms < 0) {
            state.SkipWithError(("no \"" + line + "\" from " + argv[0]).c_str());
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    median = Median(times);
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end());
}

void BM_BareSdlFirstPresent(benchmark::State& state) {
    Measure(state, {g_self, "--bare"}, "First frame presented", g_bare);
}

void BM_GameFirstInput(benchmark::State& state) {
    const std::string game =
        std::getenv("CLUTCHBOUND_EXE")
            ? std::getenv("CLUTCHBOUND_EXE")
            : (std::filesystem::path(g_self).parent_path().parent_path() / "clutchbound").string();
    char folder[] = "/tmp/cold-start-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    Measure(state, {game, "--print-startup", "--frames", "5", "--size", "540x960", "--data-dir", folder},
            "First input taken", g_game);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_BareSdlFirstPresent)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstInput)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc > 1 && std::string(argv[1]) == "--bare")
        return engine::BareFirstPresent(540, 960);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_bare > 0 && g_game > 0)
        std::printf(
            "cold start to first input: %.1f ms, %.2f x a bare SDL program's first present (%.1f ms)\n",
            g_game, g_game / g_bare, g_bare);
    benchmark::Shutdown();
    return 0;
}
