#include "game/board/GridSorter.h"

#include "core/FrameRoutineHelper.h"
#include "core/ReusedList.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/board/ElementType.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::ReusedList;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using engine::Routine;

namespace {

// Board reads that treat a tile whose nest has gone as holding nothing, so a
// nest that disappears during a task simply drops out.
int CountIn(const Tile* tile, const ElementType* kind) {
    return tile->IsEmpty() ? 0 : tile->Slot()->CountOf(kind);
}
int EggsIn(const Tile* tile) {
    return tile->IsEmpty() ? 0 : tile->Slot()->ElementCount();
}
int KindsIn(const Tile* tile) {
    return tile->IsEmpty() ? 0 : tile->Slot()->KindCount();
}
int FreeSlotsOf(const Tile* tile) {
    return SortContainer::MaxElementCount - EggsIn(tile);
}
bool MoveEgg(Tile* from, Tile* to, const ElementType* kind) {
    if (from->IsEmpty() || to->IsEmpty())
        return false;
    return from->Slot()->MoveEggTo(*to->Slot(), kind);
}
// Starts the nest's Align on the nest itself, so that it runs in the background.
void StartAlign(Tile* tile) {
    if (SortContainer* nest = tile->Slot())
        nest->StartRoutine(nest->Align());
}
// The nest's Align to run nested; an empty routine (one frame) without a nest.
Routine AlignOf(Tile* tile) {
    SortContainer* nest = tile->Slot();
    return nest ? nest->Align() : Routine{};
}
const std::string& NameOf(const Tile* tile) {
    return tile->GetGameObject().Name();
}
bool Contains(const std::vector<Tile*>& tiles, const Tile* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// P followed by the tiles connected to P through nests holding kind, breadth first.
ReusedList<Tile*> CollectRegion(Tile* placed, const ElementType* kind) {
    ReusedList<Tile*> list;
    std::vector<Tile*>& region = *list;
    region.push_back(placed);
    for (std::size_t i = 0; i < region.size(); ++i)
        for (Tile* neighbour : region[i]->NeighboursHolding(kind))
            if (!Contains(region, neighbour))
                region.push_back(neighbour);
    return list;
}

struct KindRegion {
    const ElementType* kind;
    ReusedList<Tile*> region;
};

// Most eggs of the kind in its region first, then fewest of it in P, then by
// name. Stable, by insertion: a nest has at most four kinds, and stable_sort
// would take a buffer every time.
void OrderKinds(std::vector<KindRegion>& kinds, const Tile* placed) {
    auto key = [placed](const KindRegion& entry) {
        int total = 0;
        for (const Tile* tile : *entry.region)
            total += CountIn(tile, entry.kind);
        return std::make_tuple(-total, CountIn(placed, entry.kind));
    };
    auto less = [&key](const KindRegion& a, const KindRegion& b) {
        auto ka = key(a), kb = key(b);
        if (ka != kb)
            return ka < kb;
        return ElementType::NameLess(a.kind, b.kind);
    };
    for (std::size_t i = 1; i < kinds.size(); ++i)
        for (std::size_t k = i; k > 0 && less(kinds[k], kinds[k - 1]); --k)
            std::swap(kinds[k], kinds[k - 1]);
}

// The candidates of one kind: a view of its region that is evaluated against
// the board as it stands at each read. A tile is a candidate while it carries
// a nest and has not been dropped.
class CandidateView {
public:
    explicit CandidateView(const std::vector<Tile*>& region) : _region(region) {}

    std::vector<Tile*> Read() const {
        std::vector<Tile*> tiles;
        for (Tile* tile : _region)
            if (Readable(tile))
                tiles.push_back(tile);
        return tiles;
    }
    bool Readable(Tile* tile) const { return tile && !tile->IsEmpty() && !Contains(*_dropped, tile); }
    bool Any() const {
        return std::any_of(_region.begin(), _region.end(), [this](Tile* t) { return Readable(t); });
    }
    // OrderByPriority(Read(), ...).front() without the lists: the first
    // candidate with the smallest key.
    Tile* First(const Tile* priorityTile, const ElementType* priorityElement) const {
        Tile* best = nullptr;
        std::tuple<int, int, int> bestKey;
        for (Tile* tile : _region) {
            if (!Readable(tile))
                continue;
            auto key = GridSorter::PriorityKey(tile, priorityTile, priorityElement);
            if (!best || key < bestKey) {
                best = tile;
                bestKey = key;
            }
        }
        return best;
    }
    // Empty tiles need no dropping: every read leaves them out.
    void Drop(Tile* tile) { _dropped->push_back(tile); }

private:
    const std::vector<Tile*>& _region;
    ReusedList<Tile*> _dropped;
};

} // namespace

Routine GridSorter::Sort(std::vector<Tile*> placedTiles) {
    ComboCounter comboCounter;
    for (Tile* tile : placedTiles)
        co_await Sort(tile, &comboCounter);
}

Routine GridSorter::SortPlaced(Tile* placedTile) {
    ComboCounter comboCounter;
    co_await Sort(placedTile, &comboCounter);
}

Routine GridSorter::Sort(Tile* P, ComboCounter* comboCounter) {
    // 1.
    if (P->IsEmpty())
        co_return;
    if (P->Slot()->IsEmpty()) {
        P->Clear(false);
        co_return;
    }
    // 2. The region of each kind of P that a neighbour shares.
    ReusedList<KindRegion> tilesWillProcess;
    {
        ReusedList<const ElementType*> kinds;
        P->Slot()->CollectElementTypes(*kinds);
        for (const ElementType* K : *kinds) {
            if (P->NeighboursHolding(K).empty())
                continue;
            tilesWillProcess->push_back({K, CollectRegion(P, K)});
        }
    }
    // 3.
    if (tilesWillProcess->empty())
        co_return;
    // 4.
    OrderKinds(*tilesWillProcess, P);
    // 5.
    for (const KindRegion& entry : *tilesWillProcess) {
        const ElementType* K = entry.kind;
        CandidateView candidates(*entry.region);
        if (!candidates.Any())
            continue;
        do {
            Tile* T = candidates.First(P, K);
            co_await FillTile(T, K, comboCounter);
            candidates.Drop(T);
        } while (candidates.Any() && !P->IsEmpty());
    }
}

std::tuple<int, int, int> GridSorter::PriorityKey(const Tile* tile, const Tile* priorityTile,
                                                  const ElementType* priorityElement) {
    return {KindsIn(tile), tile == priorityTile ? 0 : 1, -CountIn(tile, priorityElement)};
}

std::vector<Tile*> GridSorter::OrderByPriority(std::vector<Tile*> tiles, const Tile* priorityTile,
                                               const ElementType* priorityElement) {
    struct Keyed {
        std::tuple<int, int, int> key;
        Tile* tile;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(tiles.size());
    for (Tile* tile : tiles)
        keyed.push_back({PriorityKey(tile, priorityTile, priorityElement), tile});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        tiles[i] = keyed[i].tile;
    return tiles;
}

Routine GridSorter::FillTile(Tile* T, const ElementType* K, ComboCounter* comboCounter) {
    // 1.
    if (T->IsEmpty() || T->Slot()->IsEmpty() || T->Slot()->CountOf(K) == 0)
        co_return;
    // 2.
    co_await RequestEgg(T, K, SortContainer::MaxElementCount - T->Slot()->ElementCount());
    // 3.
    if (T->IsCompleted()) {
        co_await FrameRoutineHelper::WaitFor300MilliSeconds;
        T->Clear(true);
        T->PlayCombo(comboCounter->Next());
    }
}

Routine GridSorter::RequestEgg(Tile* requester, const ElementType* K, int count, Tile* tile,
                               VisitedTiles* visitedTiles, Way* way, OnReceive onReceive) {
    // 1. Book-keeping. The first call holds the lists; every call adds its
    // tile to the way and takes it off again when it ends, so each call sees
    // the way from the first requester to its own tile.
    ReusedList<Tile*> firstVisited, firstWay;
    if (!visitedTiles) {
        firstVisited->push_back(requester);
        visitedTiles = &*firstVisited;
    } else if (!Contains(*visitedTiles, requester)) {
        visitedTiles->push_back(requester);
    }
    if (!way)
        way = &*firstWay;
    way->push_back(way->empty() ? requester : tile);
    const std::size_t wayLength = way->size();
    int requestCount = count - (tile ? CountIn(tile, K) : 0);
    if (!tile)
        tile = requester;
    // A donor whose nest has gone since it was listed has nothing to give.
    if (tile->IsEmpty()) {
        way->resize(wayLength - 1);
        co_return;
    }

    // 2. Ask the neighbours, those with the fewest eggs of the kind first.
    if (requestCount > 0) {
        NeighbourList neighbours = tile->NeighboursHolding(K);
        // Stable, by insertion: stable_sort would take a buffer for four tiles.
        for (auto i = neighbours.begin() + 1; i < neighbours.end(); ++i)
            for (auto k = i; k > neighbours.begin() && CountIn(*k, K) < CountIn(*(k - 1), K); --k)
                std::swap(*k, *(k - 1));
        for (Tile* N : neighbours) {
            if (Contains(*visitedTiles, N))
                continue;
            // The callback runs inside the nested call, while this frame waits for it.
            co_await RequestEgg(tile, K, requestCount, N, visitedTiles, way,
                                [&requestCount](int received) { requestCount -= received; });
            if (requestCount <= 0)
                break;
        }
    }
    // 3. The first call only asks.
    if (tile == requester) {
        way->resize(wayLength - 1);
        co_return;
    }

    // 4. tile is a donor asked by requester for count eggs.
    const std::vector<Tile*>& path = *way;
    const int eggCountWillSend = std::min(CountIn(tile, K), count);
    const int overflow = std::max(eggCountWillSend + EggsIn(requester) - SortContainer::MaxElementCount, 0);
    while (std::min(CountIn(tile, K), eggCountWillSend) > FreeSlotsOf(requester)) {
        if (engine::Log::Shows(engine::LogLevel::Info)) {
            engine::Log::Info(
                engine::Format("{0} requested {1} {2} from {3}",
                               {NameOf(requester), std::to_string(count), K->Name(), NameOf(tile)}));
            engine::Log::Info(
                engine::Format("{0} > {1}", {std::to_string(std::min(CountIn(tile, K), eggCountWillSend)),
                                             std::to_string(FreeSlotsOf(requester))}));
        }
        // Push towards the first requester; every tile of the way keeps one egg of the kind.
        int pushed = 0;
        for (std::size_t i = 1; i < path.size(); ++i)
            for (int n = 0; n < overflow; ++n) {
                if (CountIn(path[i], K) < 2 || !MoveEgg(path[i], path[i - 1], K))
                    break;
                ++pushed;
            }
        for (std::size_t i = 1; i < path.size(); ++i)
            StartAlign(path[i]);
        co_await AlignOf(path[0]);
        if (EggsIn(requester) == SortContainer::MaxElementCount)
            break;
        // A pass that moves nothing would repeat for ever.
        if (pushed == 0)
            break;
    }
    for (int n = 0; n < eggCountWillSend - overflow; ++n)
        MoveEgg(tile, requester, K);
    StartAlign(tile);
    co_await AlignOf(requester);
    way->resize(wayLength - 1);
    if (onReceive)
        onReceive(eggCountWillSend);
}

} // namespace Clutchbound::Gameplay
