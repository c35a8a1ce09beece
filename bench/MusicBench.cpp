// What the music and the play record cost: opening the (dummy) device alone,
// then opening it and starting a loop, which decodes the whole OGG into
// memory (the difference is the hitch a scene's first PlayMusic makes), and
// one durable write of the play record (once per cleared wave).
#include "engine/audio/SoundManager.h"
#include "engine/content/Paths.h"
#include "game/flow/PlayStats.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

struct Folders {
    Folders() {
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        dir =
            std::filesystem::temp_directory_path() / ("clutchbound-bench-music-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

void DeviceOpenAndClose(benchmark::State& state) {
    Folders folders;
    for (auto _ : state) {
        engine::SoundManager::Init(true);
        engine::SoundManager::Shutdown();
    }
}
BENCHMARK(DeviceOpenAndClose)->Unit(benchmark::kMillisecond);

void DeviceOpenAndFirstMusic(benchmark::State& state, const char* clip) {
    Folders folders;
    for (auto _ : state) {
        engine::SoundManager::Init(true);
        engine::SoundManager::PlayMusic(clip, 0);
        benchmark::DoNotOptimize(engine::SoundManager::MusicPlayingCount());
        engine::SoundManager::StopMusic(0);
        engine::SoundManager::Shutdown(); // frees the decoded loop
    }
}
BENCHMARK_CAPTURE(DeviceOpenAndFirstMusic, home, "music_home")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeviceOpenAndFirstMusic, game, "music_game")->Unit(benchmark::kMillisecond);

void PlayRecordSave(benchmark::State& state) {
    Folders folders;
    Clutchbound::Gameplay::PlayStats stats;
    stats.Plays = 40;
    stats.Last.AlliesSummoned = {{"weak", 120}, {"normal", 80}, {"strong", 60}};
    stats.Totals = stats.Last;
    for (auto _ : state)
        benchmark::DoNotOptimize(stats.Save());
}
BENCHMARK(PlayRecordSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
