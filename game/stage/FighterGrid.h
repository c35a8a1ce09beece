#pragma once
// A uniform grid over the living fighters of each side, for the nearest-enemy
// question every fighter asks several times a second. It is a copy of the
// registry and of the fighters' world positions, taken when first asked after
// either changed (the physics moving everyone makes that once a frame), so
// every answer is the one a walk over the whole registry gives at the moment
// of asking: the nearest enemy, and on equal distances the one met first in
// the registry's order.
#include "Faction.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Clutchbound::Gameplay {

class Unit;

class FighterGrid {
public:
    // A caller's last answer: asked again from the same place of the same
    // grid (a frame without a physics step, or a second question in a
    // frame), the answer stands unless its fighter is being destroyed since.
    struct Memo {
        std::uint64_t build = 0; // 0: nothing kept
        Faction own{};
        engine::Vector3 position;
        Unit* nearest = nullptr;
    };
    // The nearest fighter of another side than own, seen from position;
    // null when there is none. Empty when a position is not finite, where
    // nearness has no order: the caller walks the registry then.
    std::optional<Unit*> Nearest(Faction own, engine::Vector3 position, Memo* memo = nullptr);
    // Times the grid was built; for benchmarks and tests.
    std::uint64_t Builds() const { return _builds; }

private:
    struct Entry {
        Unit* unit;
        engine::Vector3 position;
        std::uint32_t order; // place in its side's set
    };
    struct Side {
        Faction faction;
        std::vector<Entry> entries;                   // by cell, each cell in the set's order
        std::vector<std::uint32_t> cells;             // first entry of each cell, and the end
        float minX = 0, minY = 0, maxX = 0, maxY = 0; // the members' rectangle
        float cellSize = 1;
        int columns = 1, rows = 1;
    };
    struct Best {
        Unit* unit = nullptr;
        float distance = 0;
        std::uint32_t order = 0;
    };

    bool Fresh() const;
    void Build();
    void BuildSide(Side& side, std::vector<Entry>& members);
    void Search(const Side& side, engine::Vector3 position, Best& best) const;

    std::vector<Side> _sides; // in the registry's order
    std::vector<Entry> _scratch;
    std::uint64_t _moves = 0;
    std::uint64_t _setChanges = 0;
    std::uint64_t _builds = 0;
    bool _built = false;
    bool _unbounded = false; // a position is not finite: ask by walking the registry
};

} // namespace Clutchbound::Gameplay
