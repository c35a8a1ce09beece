#pragma once
// The combo badge over a tile: one of the authored badges, never the same
// one twice in a row, grows in, stays a moment and shrinks away. Later
// combos draw over earlier ones.
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include <vector>

namespace Clutchbound::Gameplay {

class Tile;

class Combo : public engine::Component {
public:
    // The badges; at least two, so that two combos in a row differ.
    void SetComboList(std::vector<engine::Template> badges) { comboList = std::move(badges); }
    const std::vector<engine::Template>& ComboList() const { return comboList; }
    // The index of the badge picked last; -1 before the first.
    int LastPicked() const { return _lastPicked; }

    void ShowCombo(Tile& tile, int combo);

private:
    int Pick();

    std::vector<engine::Template> comboList;
    int _lastPicked = -1;
};

} // namespace Clutchbound::Gameplay
