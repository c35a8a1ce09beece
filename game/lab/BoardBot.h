#pragma once
// A bot that plays the board through the same pointer dispatch a player's
// finger goes through. Its policy: complete a nest if a drop can, else make
// the drop that gathers the most eggs of the nest's kinds, else drop on any
// empty tile. When the board is out of moves it restarts at the checkpoint,
// as the no-moves panel's restart does.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventSystem;
}

namespace Clutchbound::Gameplay {

class MinionConfig;

class BoardBot {
public:
    struct Move {
        enum class Reason { Completes, Gathers, AnyEmpty };
        int group = -1;
        engine::Vector2Int tile;
        Reason reason = Reason::AnyEmpty;
        // Eggs of the nest's kinds the drop brings together (the nest's own included).
        int gathered = 0;
    };
    struct Stats {
        int moves = 0;       // drops the board took
        int failedDrops = 0; // drops it refused
        int completions = 0; // allies summoned
        int restarts = 0;    // out of moves, restarted at the checkpoint
    };

    // report receives one line per move, completion and restart.
    explicit BoardBot(engine::EventSystem& events, std::function<void(const std::string&)> report = {});
    ~BoardBot();
    BoardBot(const BoardBot&) = delete;
    BoardBot& operator=(const BoardBot&) = delete;

    // Call once before each frame: goes on with the gesture in hand or starts one.
    void Tick();
    const Stats& GetStats() const { return _stats; }

    // The move the policy picks on the board as it stands; none when no group
    // can be dragged or no tile is empty.
    static std::optional<Move> Choose();

private:
    enum class Phase { Idle, Dragging, Settling };
    void Report(const std::string& line) const;
    void Begin(const Move& move);
    void Finish();

    engine::EventSystem& _events;
    std::function<void(const std::string&)> _report;
    Phase _phase = Phase::Idle;
    Move _move;
    engine::Vector2 _dragPoint;
    // The spawner's move count when the drop began.
    int _movesBefore = 0;
    bool _restartPending = false;
    Stats _stats;
    engine::Event<>::Id _outOfMovesListener = 0;
    engine::Event<const MinionConfig*>::Id _allyListener = 0;
};

// The --bot run of the executable: `--seconds N` of game time (60), `--seed S`
// (1), `--data-dir DIR` (a throwaway folder otherwise, so the player's save
// is left alone), `--bot-chaos` for random extra touches (PointerChaos),
// `--quiet` for the summary alone, `--screenshot FILE` for a PNG of the board
// at the end (1080 x 1920), `--draw` to draw every frame offscreen as the
// window would (for measuring). The summary adds what the battle made of it:
// allies summoned, enemies killed, coins earned, the king's health (with
// --battle-demo for enemies to fight). Options it does not know, and values
// that are not numbers, are refused (exit 2); --help prints
// BoardBotOptionsUsage (exit 0). Returns the exit code.
int RunBoardBot(std::vector<std::string> args);
std::string BoardBotOptionsUsage();

} // namespace Clutchbound::Gameplay
