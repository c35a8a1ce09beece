// The save file: encoding and decoding the record, the reader on the largest
// hostile input it accepts to read, and one durable save on this disk.
#include "AllocationCounter.h"
#include "data/NrbfFormat.h"
#include "data/SaveFile.h"
#include "engine/content/DurableWriter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using Brindlecap::BCLocalDataManager::UserData;
namespace Nrbf = Brindlecap::BCLocalDataManager::Nrbf;
namespace SaveFile = Brindlecap::BCLocalDataManager::SaveFile;

// Decodes bytes in the loop, reporting allocations per decode and throughput.
void MeasureRestore(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    std::size_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Nrbf::Restore(bytes));
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_SaveRecord(benchmark::State& state) {
    UserData data(1);
    data.GainCoins(1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(Nrbf::Save(data));
}
BENCHMARK(BM_SaveRecord);

void BM_RestoreRecord(benchmark::State& state) {
    MeasureRestore(state, Nrbf::Save(UserData(1)));
}
BENCHMARK(BM_RestoreRecord);

// A file of the largest size read (1 MiB) packed with the smallest objects:
// strings of one byte, each a table entry. Bounds the reader's time and memory.
void BM_RestoreMaximalFile(benchmark::State& state) {
    std::vector<uint8_t> bytes = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t id = 2; bytes.size() + 7 < SaveFile::kMaxBytes; ++id) {
        bytes.push_back(6);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(id >> (8 * i)));
        bytes.push_back(1);
        bytes.push_back('x');
    }
    bytes.push_back(11);
    MeasureRestore(state, bytes);
}
BENCHMARK(BM_RestoreMaximalFile)->Unit(benchmark::kMillisecond);

// Temporary file, flush to disk, rename: the cost of one Save().
void BM_DurableWrite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("clutchbound-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = Nrbf::Save(UserData(1));
    std::string error;
    for (auto _ : state)
        if (!SaveFile::WriteDurably((dir / "data.bcd").string(), bytes, error))
            state.SkipWithError(error.c_str());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);

// What a kill's save costs the frame: in the call (the whole durable write)
// or handed to the writer thread (arg 1), which folds a burst into few writes.
void BM_SaveFromTheFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("clutchbound-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "data.bcd").string();
    auto bytes = Nrbf::Save(UserData(1));
    {
        engine::DurableWriter writer(state.range(0) != 0);
        for (auto _ : state)
            writer.Write(path, bytes);
        writer.Wait();
        state.counters["writes_per_save"] = static_cast<double>(writer.Written()) /
                                            static_cast<double>(std::max<uint64_t>(1, writer.Handed()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFromTheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
