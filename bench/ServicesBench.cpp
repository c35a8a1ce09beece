// What the platform services cost per call: reading a content record, a
// preferences lookup, and an analytics event appended to its file.
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/Paths.h"
#include "engine/services/Analytics.h"
#include "engine/services/Preferences.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Count and Enemy are read as required and Delay as optional, with 0.5 as its fallback. LevelText
// writes a Delay into every wave, so the fallback value is not what the benchmark ends up with.
struct Wave {
    int Count = 0;
    float Delay = 0;
    std::string Enemy;
    void Read(engine::RecordReader& r) {
        Count = r.Required<int>("Count");
        Delay = r.Optional("Delay", 0.5f);
        Enemy = r.Required<std::string>("Enemy");
    }
};

struct Level {
    std::string Name;
    std::vector<Wave> Waves;
    void Read(engine::RecordReader& r) {
        Name = r.Required<std::string>("Name");
        Waves = r.Array<Wave>("Waves");
    }
};

// Builds the JSON that Level::Read expects. The comma goes before every wave but the first, so no
// trailing comma is left, and zero waves still give a valid empty array.
std::string LevelText(int waves) {
    std::string text = R"({"Name": "bench", "Waves": [)";
    for (int i = 0; i < waves; ++i)
        text += (i ? "," : "") + std::string(R"({"Count": 3, "Delay": 0.25, "Enemy": "goblin"})");
    return text + "]}";
}

// A scratch data folder for the benchmarks that write.
struct ScratchData {
    std::string path;
    ScratchData() {
        // mkdtemp overwrites the six X characters in place to make a unique folder name, so the
        // pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchbound-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        engine::Paths::SetPersistentDataPath(path);
        engine::Log::SetConsoleEnabled(false);
    }
    ~ScratchData() {
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void ParseAndReadLevel(benchmark::State& state) {
    // The text is built once, outside the loop, so only parsing and reading are timed. Throughput
    // counts its full length once per iteration.
    std::string text = LevelText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto level = engine::RecordDocument::Parse(text, "level.json").Root().As<Level>();
        benchmark::DoNotOptimize(level);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseAndReadLevel)->Arg(10)->Arg(100)->Arg(1000);

void PreferencesGetInt(benchmark::State& state) {
    // Declared before the first SetInt, so the data path already points at the scratch folder when
    // the keys are stored.
    ScratchData data;
    for (int i = 0; i < 50; ++i)
        engine::Preferences::SetInt("Key" + std::to_string(i), i);
    // Made before the loop to keep string building out of the timing. Keys run from Key0 to Key49,
    // so this lookup finds one.
    const std::string key = "Key25";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Preferences::GetInt(key));
}
BENCHMARK(PreferencesGetInt);

void AnalyticsCustomEvent(benchmark::State& state) {
    ScratchData data;
    const engine::Analytics::Properties properties = {{"wave", 3}, {"loop", 1}};
    for (auto _ : state)
        engine::Analytics::CustomEvent("wave_start", properties);
    engine::Analytics::ClearRecorded();
}
BENCHMARK(AnalyticsCustomEvent);

} // namespace

BENCHMARK_MAIN();
