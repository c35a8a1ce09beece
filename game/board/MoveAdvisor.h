#pragma once
// Picks the drop worth making on the board as it stands: one that completes
// a nest if any does, else the one that brings the most eggs of the nest's
// kinds together, else any empty tile. The hint of a stuck player and the
// bot both ask it, so that what the game suggests is what the bot plays.
#include "engine/base/Vector.h"

#include <optional>

namespace Clutchbound::Gameplay {

class MoveAdvisor {
public:
    struct Move {
        enum class Reason { Completes, Gathers, AnyEmpty };
        // The group's index in the spawner's row.
        int group = -1;
        engine::Vector2Int tile;
        Reason reason = Reason::AnyEmpty;
        // Eggs of the nest's kinds the drop brings together (the nest's own
        // included); 0 when it joins none.
        int gathered = 0;
        // Whether the drop trades or completes anything: a move worth showing.
        bool IsGood() const { return reason != Reason::AnyEmpty; }
    };

    // The best drop of an unlocked group with a nest onto an empty tile, of
    // the current scene's spawner and grid; none when there is none. Ties go
    // to the first met: groups left to right, tiles from the bottom row up
    // (as a finger coming from the groups meets them), left to right.
    static std::optional<Move> Best();
};

} // namespace Clutchbound::Gameplay
