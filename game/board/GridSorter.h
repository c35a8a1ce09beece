#pragma once
// The egg sorting that follows each placed nest: eggs of one kind flow along
// chains of neighbouring nests that hold the kind, so that they gather in one
// nest; a nest that ends with four eggs of one kind is completed.
#include "engine/routine/Routine.h"

#include <functional>
#include <tuple>
#include <vector>

namespace Clutchbound::Gameplay {

class ElementType;
class Tile;

class GridSorter {
public:
    // Numbers the nests completed by one task: 0, 1, 2, ...
    class ComboCounter {
    public:
        int Next() { return _next++; }

    private:
        int _next = 0;
    };

    // The tiles a request has marked visited: a tile is marked when it starts
    // asking its own neighbours.
    using VisitedTiles = std::vector<Tile*>;
    // The tiles from the first requester to the one asked, first requester first.
    using Way = std::vector<Tile*>;
    // Credits a requester with the number of eggs a donor promised to send.
    using OnReceive = std::function<void(int)>;

    // The sort task: sorts around each placed tile in turn, with one combo counter.
    static engine::Routine Sort(std::vector<Tile*> placedTiles);
    // The same for the one tile of a placed nest.
    static engine::Routine SortPlaced(Tile* placedTile);
    // Sorts around one placed tile.
    static engine::Routine Sort(Tile* tile, ComboCounter* comboCounter);
    // Fewest distinct kinds first, then priorityTile, then most eggs of priorityElement.
    static std::vector<Tile*> OrderByPriority(std::vector<Tile*> tiles, const Tile* priorityTile,
                                              const ElementType* priorityElement);
    // The key OrderByPriority sorts by, smallest first.
    static std::tuple<int, int, int> PriorityKey(const Tile* tile, const Tile* priorityTile,
                                                 const ElementType* priorityElement);
    // Fills one nest with one kind and completes it.
    static engine::Routine FillTile(Tile* tile, const ElementType* element, ComboCounter* comboCounter);
    // Pulls count eggs of element towards requester, through tile's neighbours.
    // The first call gives only requester, element and count; the nested calls
    // share its visited tiles and its way.
    static engine::Routine RequestEgg(Tile* requester, const ElementType* element, int count,
                                      Tile* tile = nullptr, VisitedTiles* visitedTiles = nullptr,
                                      Way* way = nullptr, OnReceive onReceive = {});
};

} // namespace Clutchbound::Gameplay
