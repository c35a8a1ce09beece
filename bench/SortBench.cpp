// The egg sorting's CPU per drop on a large board: a 12 x 12 grid seeded with
// nests of eight kinds, one fresh nest dropped per iteration and the board run
// headless, frame by frame, until it is at rest. Game-time waits cost nothing
// here: the frames are stepped as fast as they compute. "work_us" is the cost
// of a drop less the cost of as many frames of the same board at rest, timed
// right after it: the sorting itself (requests, hand-overs, aligns and their
// tweens) without the frame loop's own share.
#include "AllocationCounter.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Paths.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardEvents.h"
#include "game/board/ElementType.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"
#include "scenes/BoardContent.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Clutchbound::Gameplay;

struct LargeBoard {
    static constexpr int kSide = 12;
    static constexpr int kKinds = 8;
    // Share of tiles that hold a nest when the board is (re)filled.
    static constexpr float kFill = 0.7f;

    engine::HeadlessRunner run{7};
    BoardContent content;
    std::vector<std::unique_ptr<ElementType>> kinds;
    GridManager* grid = nullptr;
    int handovers = 0;

    explicit LargeBoard(BoardContent loaded) : content(std::move(loaded)) {
        for (int i = 0; i < kKinds; ++i)
            kinds.push_back(std::make_unique<ElementType>("K" + std::to_string(i)));
        GridConfig config = content.Grid();
        config.Size = {kSide, kSide};
        grid = BoardContent::CreateGrid(config);
        run.Step();
        // Listeners leave with the bench's engine.
        BoardEvents& board = BoardEvents::Current();
        board.AllyRequested.Add([](engine::Vector3, const MinionConfig*) {});
        board.EggHandedOver.Add([this](SortContainer&, SortContainer&, const ElementType*) { ++handovers; });
        Refill();
    }

    std::vector<const ElementType*> RandomEggs() {
        std::vector<const ElementType*> eggs(static_cast<std::size_t>(engine::Random::Range(1, 4)));
        for (auto& egg : eggs)
            egg = kinds[static_cast<std::size_t>(engine::Random::Range(0, kKinds))].get();
        return eggs;
    }
    void Refill() {
        grid->ClearGrid();
        Settle();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (engine::Random::Value() < kFill)
                    GridManager::GetTile(x, y)->SpawnAsGiven(RandomEggs());
    }
    Tile* RandomEmptyTile() {
        std::vector<Tile*> empty;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (GridManager::GetTile(x, y)->IsEmpty())
                    empty.push_back(GridManager::GetTile(x, y));
        return empty.empty() ? nullptr
                             : empty[static_cast<std::size_t>(
                                   engine::Random::Range(0, static_cast<int>(empty.size())))];
    }
    bool AtRest() {
        return run.GetEngine().Routines().LiveCount() == 1 && !grid->IsSorting() &&
               engine::Tweens::ActiveCount() == 0;
    }
    // Steps to rest; answers the frames stepped.
    int Settle() {
        int frames = 0;
        while (!AtRest()) {
            run.Step();
            ++frames;
        }
        return frames;
    }
    // Drops a fresh nest on tile and runs the board to rest; answers the frames stepped.
    int Drop(Tile* tile) {
        SortContainer* nest = content.Nest().Template.Instantiate<SortContainer>();
        nest->Spawn(RandomEggs());
        tile->Place(nest);
        return Settle();
    }
};

std::unique_ptr<LargeBoard> MakeBoard() {
    engine::Log::SetConsoleEnabled(false);
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    auto content = BoardContent::Load();
    return content ? std::make_unique<LargeBoard>(std::move(*content)) : nullptr;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SortPerDrop(benchmark::State& state) {
    auto board = MakeBoard();
    if (!board) {
        state.SkipWithError("the board content did not load");
        return;
    }
    long frames = 0, drops = 0;
    const int handoversBefore = board->handovers;
    std::size_t allocations = 0;
    double seconds = 0, resting = 0;
    for (auto _ : state) {
        Tile* tile = board->RandomEmptyTile();
        if (!tile) {
            state.PauseTiming();
            board->Refill();
            tile = board->RandomEmptyTile();
            state.ResumeTiming();
        }
        const std::size_t allocationsBefore = benchsupport::AllocationCount();
        auto start = std::chrono::steady_clock::now();
        const int stepped = board->Drop(tile);
        seconds += SecondsSince(start);
        allocations += benchsupport::AllocationCount() - allocationsBefore;
        frames += stepped;
        ++drops;
        // As many frames of the board at rest, for the frame loop's own share.
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        board->run.Frames(stepped);
        resting += SecondsSince(start);
        state.ResumeTiming();
    }
    const double count = static_cast<double>(drops);
    state.counters["frames"] = static_cast<double>(frames) / count;
    state.counters["handovers"] = static_cast<double>(board->handovers - handoversBefore) / count;
    state.counters["allocs"] = static_cast<double>(allocations) / count;
    state.counters["restingFrame_us"] = resting / static_cast<double>(frames) * 1e6;
    state.counters["work_us"] = (seconds - resting) / count * 1e6;
}
BENCHMARK(BM_SortPerDrop)->Unit(benchmark::kMicrosecond);

// The frame of the same board at rest, for comparison.
void BM_RestingFrame(benchmark::State& state) {
    auto board = MakeBoard();
    if (!board) {
        state.SkipWithError("the board content did not load");
        return;
    }
    for (auto _ : state)
        board->run.Step();
}
BENCHMARK(BM_RestingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
