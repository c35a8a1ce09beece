#pragma once
// What the board reports up to the game driver and to the tools that watch
// it. One set per engine, so a test's engine takes its listeners with it and
// no listener outlives the game it listened to.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"

namespace engine {
class Engine;
}

namespace Clutchbound::Gameplay {

class ElementType;
class MinionConfig;
class SortContainer;
class Tile;

class BoardEvents {
public:
    explicit BoardEvents(engine::Engine&) {}
    // The set of the current engine.
    static BoardEvents& Current();

    // A nest left its tile (completed or not), after its clearing tween.
    engine::Event<Tile&, SortContainer&, bool> NestCleared;
    // A completion chain reached its next combo step.
    engine::Event<Tile&, int> ComboPlayed;
    // One egg went from a donor nest to a receiver.
    engine::Event<SortContainer&, SortContainer&, const ElementType*> EggHandedOver;
    // No move is left after a batch of sorting.
    engine::Event<> OutOfMoves;
    // A completed nest asks for its ally, summoned from the tile's position.
    engine::Event<engine::Vector3, const MinionConfig*> AllyRequested;

    // Asks for the ally. A board with nobody to answer (the board lab, board
    // tests) says so once and carries on.
    void SummonAlly(engine::Vector3 effectInit, const MinionConfig* minion);

private:
    bool _toldNoSummoner = false;
};

} // namespace Clutchbound::Gameplay
