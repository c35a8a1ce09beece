#pragma once
// What the game driver reports up to the screens above it (panels, tools,
// the bot): one set per engine, so listeners leave with the engine they
// listened to and survive the reloads of the scene "Game" in between.
#include "engine/base/Event.h"

namespace engine {
class Engine;
}

namespace Clutchbound::Gameplay {

class MinionConfig;

class GameEvents {
public:
    explicit GameEvents(engine::Engine&) {}
    // The set of the current engine.
    static GameEvents& Current();

    // No move is left: the no-moves panel opens on it.
    engine::Event<> OutOfMovesReported;
    // A play ended (false: the king died): the game-over panel opens on a loss.
    engine::Event<bool> GameEnded;
    // An ally is being summoned for a completed nest.
    engine::Event<const MinionConfig*> AllySummoned;
    // The board was cleared and the level sent back to its checkpoint.
    engine::Event<> RestartedToCheckpoint;
    // A wave began, and its last enemy fell: the wave number the banner
    // shows (from 1, counting on across loops).
    engine::Event<int> WaveStarted;
    engine::Event<int> WaveCleared;
};

} // namespace Clutchbound::Gameplay
