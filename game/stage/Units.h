#pragma once
// The registry of living fighters by side. Sets keep the order fighters
// joined in (so that ties between equally near enemies always go to the one
// that came first), and sides keep the order they were added in.
#include "Faction.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Clutchbound::Gameplay {

class Unit;

// Counts every change to any fighter set, so that a copy of the registry (a
// spatial index of it) knows that it went stale. Only ever grows.
struct UnitSetChanges {
    static std::uint64_t Count() { return _count; }
    static void Note() { ++_count; }

private:
    static inline std::uint64_t _count = 0;
};

class UnitSet {
public:
    bool Add(Unit* unit) {
        if (Contains(unit))
            return false;
        _units.push_back(unit);
        UnitSetChanges::Note();
        return true;
    }
    bool Remove(Unit* unit) {
        auto found = std::find(_units.begin(), _units.end(), unit);
        if (found == _units.end())
            return false;
        _units.erase(found);
        UnitSetChanges::Note();
        return true;
    }
    bool Contains(const Unit* unit) const {
        return std::find(_units.begin(), _units.end(), unit) != _units.end();
    }
    std::size_t Count() const { return _units.size(); }
    bool Empty() const { return _units.empty(); }
    auto begin() const { return _units.begin(); }
    auto end() const { return _units.end(); }
    // Copies into out, reusing its storage.
    void CopyTo(std::vector<Unit*>& out) const { out.assign(_units.begin(), _units.end()); }

private:
    std::vector<Unit*> _units;
};

class UnitRegistry {
public:
    // The set of a side, made empty on first use.
    UnitSet& operator[](Faction faction) {
        for (auto& [side, set] : _sides)
            if (side == faction)
                return set;
        _sides.emplace_back(faction, UnitSet{});
        UnitSetChanges::Note();
        return _sides.back().second;
    }
    // The set of a side, or null when the side has none.
    const UnitSet* Find(Faction faction) const {
        for (auto& [side, set] : _sides)
            if (side == faction)
                return &set;
        return nullptr;
    }
    std::size_t Count(Faction faction) const {
        const UnitSet* set = Find(faction);
        return set ? set->Count() : 0;
    }
    void Clear() {
        _sides.clear();
        UnitSetChanges::Note();
    }
    auto begin() const { return _sides.begin(); }
    auto end() const { return _sides.end(); }

private:
    std::vector<std::pair<Faction, UnitSet>> _sides;
};

} // namespace Clutchbound::Gameplay
