#include "FighterGrid.h"

#include "Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Clutchbound::Gameplay {

namespace {
// About two fighters to a cell, and never more cells a side than this.
constexpr float kFightersPerCell = 2;
constexpr int kMaxCellsPerAxis = 1024;

// The cell of a coordinate counted in cells, clamped to 0..count-1 before
// it becomes an integer (a far position would not fit one).
int CellIndex(float cells, int count) {
    return static_cast<int>(std::clamp(std::floor(cells), 0.0f, static_cast<float>(count - 1)));
}

bool Finite(engine::Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

bool FighterGrid::Fresh() const {
    return _built && _moves == engine::Transform::WatchedMoves() && _setChanges == UnitSetChanges::Count();
}

std::optional<Unit*> FighterGrid::Nearest(Faction own, engine::Vector3 position, Memo* memo) {
    if (!Fresh())
        Build();
    if (_unbounded || !Finite(position))
        return std::nullopt;
    // Being destroyed is the one change a grid does not see; a fighter that
    // lost to this one was passed over for good.
    if (memo && memo->build == _builds && memo->own == own && memo->position == position &&
        (!memo->nearest || !(memo->nearest->IsDestroying() || memo->nearest->GetGameObject().IsDestroying())))
        return memo->nearest;
    Best best;
    Unit* nearest = nullptr;
    float nearestDistance = 0;
    for (const Side& side : _sides) {
        if (side.faction == own)
            continue;
        best = {};
        Search(side, position, best);
        // Strictly nearer only: on a tie the side met first keeps it.
        if (best.unit && (!nearest || best.distance < nearestDistance)) {
            nearest = best.unit;
            nearestDistance = best.distance;
        }
    }
    if (memo)
        *memo = {_builds, own, position, nearest};
    return nearest;
}

void FighterGrid::Build() {
    ++_builds;
    _unbounded = false;
    std::size_t count = 0;
    for (const auto& entry : Unit::Units) {
        (void)entry;
        ++count;
    }
    _sides.resize(count);
    std::size_t index = 0;
    for (const auto& [faction, set] : Unit::Units) {
        Side& side = _sides[index++];
        side.faction = faction;
        _scratch.clear();
        std::uint32_t order = 0;
        for (Unit* unit : set) {
            engine::Vector3 p = unit->CurrentPosition();
            _unbounded = _unbounded || !Finite(p);
            _scratch.push_back({unit, p, order++});
        }
        BuildSide(side, _scratch);
    }
    // Read after the positions: reading one may watch a transform anew.
    _moves = engine::Transform::WatchedMoves();
    _setChanges = UnitSetChanges::Count();
    _built = true;
}

void FighterGrid::BuildSide(Side& side, std::vector<Entry>& members) {
    side.entries.clear();
    side.cells.clear();
    if (members.empty() || _unbounded) {
        side.columns = side.rows = 0;
        return;
    }
    float minX = members[0].position.x, maxX = minX;
    float minY = members[0].position.y, maxY = minY;
    for (const Entry& e : members) {
        minX = std::min(minX, e.position.x);
        maxX = std::max(maxX, e.position.x);
        minY = std::min(minY, e.position.y);
        maxY = std::max(maxY, e.position.y);
    }
    // In double: the extents of far-flung positions overflow a float's square.
    const double width = static_cast<double>(maxX) - minX, height = static_cast<double>(maxY) - minY;
    const double cellsWanted = std::max(1.0, static_cast<double>(members.size()) / kFightersPerCell);
    double cell = std::sqrt(width * height / cellsWanted);
    // A crowd along a line: cells along it only.
    cell = std::max(cell, std::max(width, height) / cellsWanted);
    cell = std::max(cell, std::max(width, height) / kMaxCellsPerAxis);
    // All on one point, or too far apart for a float cell: one cell for all.
    if (!(cell > 0) || !std::isfinite(cell) || cell > std::numeric_limits<float>::max())
        cell = 1;
    side.minX = minX;
    side.minY = minY;
    side.maxX = maxX;
    side.maxY = maxY;
    side.cellSize = static_cast<float>(cell);
    side.columns = static_cast<int>(std::clamp(std::floor(width / cell) + 1, 1.0, double{kMaxCellsPerAxis}));
    side.rows = static_cast<int>(std::clamp(std::floor(height / cell) + 1, 1.0, double{kMaxCellsPerAxis}));
    // A counting sort by cell keeps each cell in the set's order.
    const std::size_t cellCount =
        static_cast<std::size_t>(side.columns) * static_cast<std::size_t>(side.rows);
    side.cells.assign(cellCount + 1, 0);
    auto cellOf = [&](engine::Vector3 p) {
        int column = CellIndex((p.x - minX) / cell, side.columns);
        int row = CellIndex((p.y - minY) / cell, side.rows);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(side.columns) +
               static_cast<std::size_t>(column);
    };
    for (const Entry& e : members)
        ++side.cells[cellOf(e.position) + 1];
    for (std::size_t c = 1; c <= cellCount; ++c)
        side.cells[c] += side.cells[c - 1];
    side.entries.resize(members.size());
    // The starts are advanced while filling and set back after.
    for (const Entry& e : members)
        side.entries[side.cells[cellOf(e.position)]++] = e;
    for (std::size_t c = cellCount; c > 0; --c)
        side.cells[c] = side.cells[c - 1];
    side.cells[0] = 0;
}

void FighterGrid::Search(const Side& side, engine::Vector3 position, Best& best) const {
    if (side.entries.empty())
        return;
    const float cell = side.cellSize;
    // The cell nearest the position (it may stand outside the grid): taking
    // the position onto the grid's rectangle brings no member nearer.
    const int cx = CellIndex((position.x - side.minX) / cell, side.columns);
    const int cy = CellIndex((position.y - side.minY) / cell, side.rows);
    const int lastRing = std::max({cx, side.columns - 1 - cx, cy, side.rows - 1 - cy});
    // How far the position stands outside the grid's rectangle. Taking it
    // onto the rectangle is a right angle to every member, so a member at d
    // from the taken point is at least sqrt(gap^2 + d^2) from the position.
    const double maxX = side.maxX, maxY = side.maxY;
    const double outX =
        std::max({0.0, side.minX - static_cast<double>(position.x), static_cast<double>(position.x) - maxX});
    const double outY =
        std::max({0.0, side.minY - static_cast<double>(position.y), static_cast<double>(position.y) - maxY});
    const double gapSquared = outX * outX + outY * outY;
    auto visit = [&](int column, int row) {
        const std::size_t c = static_cast<std::size_t>(row) * static_cast<std::size_t>(side.columns) +
                              static_cast<std::size_t>(column);
        for (std::uint32_t i = side.cells[c]; i < side.cells[c + 1]; ++i) {
            const Entry& e = side.entries[i];
            const float distance = engine::Vector3::Distance(position, e.position);
            if (best.unit &&
                !(distance < best.distance || (distance == best.distance && e.order < best.order)))
                continue;
            // Asked of the few that would win only: reading each fighter's
            // flags costs more than all the distances of a crowded cell.
            const Unit* unit = e.unit;
            if (unit->IsDestroying() || unit->GetGameObject().IsDestroying())
                continue;
            best = {e.unit, distance, e.order};
        }
    };
    for (int ring = 0; ring <= lastRing; ++ring) {
        // Every member in this ring or beyond is at least this far, in the
        // plane and so in depth too; one ring is left as slack for members
        // rounded into a neighbouring cell, and ties are looked at as well.
        const double inside = std::max(0, ring - 2) * static_cast<double>(cell);
        const double bound = std::sqrt(gapSquared + inside * inside) * (1 - 1e-5);
        if (best.unit && bound > best.distance)
            break;
        const int x0 = cx - ring, x1 = cx + ring, y0 = cy - ring, y1 = cy + ring;
        for (int x = std::max(x0, 0); x <= std::min(x1, side.columns - 1); ++x) {
            if (y0 >= 0)
                visit(x, y0);
            if (y1 != y0 && y1 < side.rows)
                visit(x, y1);
        }
        for (int y = std::max(y0 + 1, 0); y <= std::min(y1 - 1, side.rows - 1); ++y) {
            if (x0 >= 0)
                visit(x0, y);
            if (x1 != x0 && x1 < side.columns)
                visit(x1, y);
        }
    }
}

} // namespace Clutchbound::Gameplay
