/*
 * Tries each unlocked waiting nest on each empty tile and keeps the best pairing, without changing
 * the board. For one pairing, RegionCount flood-fills the neighbouring nests once per kind in the
 * nest; the sums decide the move's reason and its gathered count, and Better weighs the result
 * against the best so far.
 */
#include "game/board/MoveAdvisor.h"

#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"

#include <algorithm>
#include <vector>

namespace Clutchbound::Gameplay {

namespace {

// Eggs of kind that a nest dropped on tile would join: those of the nests
// connected to the tile through nests holding the kind.
int RegionCount(Tile& tile, const ElementType* kind) {
    std::vector<Tile*> region;
    std::vector<Tile*> frontier = tile.NeighboursHas({kind});
    int count = 0;
    while (!frontier.empty()) {
        Tile* next = frontier.back();
        frontier.pop_back();
        // A tile can enter the frontier several times, once from each neighbour that finds it. It
        // is counted only the first time it is popped, which also ends the walk on a board with
        // loops.
        if (next == &tile || std::find(region.begin(), region.end(), next) != region.end())
            continue;
        region.push_back(next);
        count += next->Slot()->CountOf(kind);
        for (Tile* around : next->NeighboursHas({kind}))
            frontier.push_back(around);
    }
    return count;
}

bool Better(const MoveAdvisor::Move& move, const std::optional<MoveAdvisor::Move>& best) {
    using Reason = MoveAdvisor::Move::Reason;
    if (!best)
        return true;
    // A completing move beats a larger gathering one: completing with 4 gathered wins over
    // gathering 9.
    if ((move.reason == Reason::Completes) != (best->reason == Reason::Completes))
        return move.reason == Reason::Completes;
    // Strictly greater, so the first move met keeps a tie. Gathers needs no test against AnyEmpty,
    // whose gathered is 0.
    return move.gathered > best->gathered;
}

} // namespace

std::optional<MoveAdvisor::Move> MoveAdvisor::Best() {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    const auto& tiles = GridManager::Grid();
    if (!spawner || tiles.Empty())
        return std::nullopt;
    std::optional<Move> best;
    const std::vector<ContainerGroup*> groups = spawner->ContainerGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ContainerGroup* group = groups[g];
        SortContainer* nest = group ? group->PointerContainer() : nullptr;
        if (!nest || group->IsLocked())
            continue;
        for (int y = tiles.Height() - 1; y >= 0; --y)
            for (int x = 0; x < tiles.Width(); ++x) {
                Tile* tile = tiles(x, y);
                if (!tile || !tile->IsEmpty())
                    continue;
                Move move{static_cast<int>(g), {x, y}, Move::Reason::AnyEmpty, 0};
                int around = 0;
                for (const ElementType* kind : nest->ElementTypes()) {
                    const int joined = RegionCount(*tile, kind);
                    around += joined;
                    // The nest's own eggs count too: 2 in the nest and 2 in the region make 4, a
                    // completion. Other kinds are still summed afterwards.
                    if (nest->CountOf(kind) + joined >= SortContainer::MaxElementCount)
                        move.reason = Move::Reason::Completes;
                }
                if (around > 0 && move.reason != Move::Reason::Completes)
                    move.reason = Move::Reason::Gathers;
                // A nest of 3 eggs that joins 2 others gathers 5; one that joins none gathers 0,
                // not 3.
                move.gathered = around > 0 ? around + nest->ElementCount() : 0;
                if (Better(move, best))
                    best = move;
            }
    }
    return best;
}

} // namespace Clutchbound::Gameplay
