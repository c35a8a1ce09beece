#pragma once
// A bot that plays the board through the same pointer dispatch a player's
// finger goes through. Its policy is the board's move advisor (the one the
// hint of a stuck player shows): complete a nest if a drop can, else make
// the drop that gathers the most eggs of the nest's kinds, else drop on any
// empty tile. It answers the game's panels as a player would: it restarts
// from the no-moves and game-over panels, buys upgrades when the upgrade
// panel opens (the cheapest it can pay, again and again) and closes it. On a
// first play it follows the lesson: the group asked for onto its tile. On
// the home screen it taps Play, as a player enters the game.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"

#include <cstdint>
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
        enum class Reason { Completes, Gathers, AnyEmpty, Lesson };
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
        int gameOvers = 0;   // the king fell: the scene reloaded
        int upgrades = 0;    // upgrades bought
        int coinsEarned = 0;
        int coinsSpent = 0;
        int wavesReached = 0;    // the highest wave number shown, counting across loops
        int loops = 0;           // the highest loop count reached
        int currentWave = 0;     // the wave number playing now (a restart goes back)
        int plays = 0;           // taps on the home screen's Play
        int checkpoint = 0;      // the record's checkpoint: the wave index a restart returns to
        bool lessonDone = false; // the record says the first-play lesson is over
    };

    // report receives one line per move, completion and restart.
    explicit BoardBot(engine::EventSystem& events, std::function<void(const std::string&)> report = {});
    ~BoardBot();
    BoardBot(const BoardBot&) = delete;
    BoardBot& operator=(const BoardBot&) = delete;

    // Call once before each frame: goes on with the gesture in hand or starts one.
    void Tick();
    const Stats& GetStats() const { return _stats; }
    // At least this many seconds of game time between two drops, for a
    // human's pace; 0 drops as soon as the board has settled.
    void SetPace(float seconds) { _pace = seconds; }
    // An idle player: after the first-play lesson it never drops again (it
    // still answers the panels).
    void SetIdle(bool idle) { _idle = idle; }
    // A careless player: any group onto a random empty tile, whatever it
    // gathers (seeded, so a run repeats).
    void SetCareless(bool careless, uint64_t seed = 1) {
        _careless = careless;
        _random = seed * 2654435761u + 1;
    }
    // Never buys an upgrade: closes the upgrade panel at once.
    void SetBuysUpgrades(bool buys) { _buysUpgrades = buys; }

    // The move the policy picks on the board as it stands; none when no group
    // can be dragged or no tile is empty. During the first-play lesson only
    // the placement it asks for, and none while it asks for nothing.
    static std::optional<Move> Choose();
    // The careless player's move: the first group that can be dragged onto
    // the empty tile that pick (0 <= pick < 1) falls on, in reading order.
    static std::optional<Move> ChooseAny(float pick);

private:
    enum class Phase { Idle, Dragging, Settling };
    void Report(const std::string& line) const;
    void Begin(const Move& move);
    void Finish();
    // Taps the home screen's Play once the screen is up; whether it is on
    // the home screen.
    bool EnterFromHome();
    // Answers an open panel; whether one was open.
    bool AnswerPanels();
    void BuyUpgrades();
    void WatchProgress();

    engine::EventSystem& _events;
    std::function<void(const std::string&)> _report;
    Phase _phase = Phase::Idle;
    Move _move;
    engine::Vector2 _dragPoint;
    // The spawner's move count when the drop began.
    int _movesBefore = 0;
    bool _restartPending = false;
    float _pace = 0;
    float _lastDrop = -1e9f;
    int _lastCoins = -1;
    bool _inLesson = false;
    float _homeSince = -1; // real time the home screen was first seen
    bool _idle = false;
    bool _careless = false;
    bool _buysUpgrades = true;
    uint64_t _random = 1;
    Stats _stats;
    engine::Event<>::Id _outOfMovesListener = 0;
    engine::Event<const MinionConfig*>::Id _allyListener = 0;
};

// The --bot run of the executable: `--seconds N` of game time (60), `--seed S`
// (1), `--data-dir DIR` (a throwaway folder otherwise, so the player's save
// is left alone), `--bot-chaos` for random extra touches (PointerChaos),
// `--quiet` for the summary alone, `--screenshot FILE` for a PNG of the board
// at the end (1080 x 1920), `--draw` to draw every frame offscreen as the
// window would (for measuring), `--bot-pace S` seconds of game time at least
// between drops (`idle`: none after the lesson), `--bot-careless`,
// `--bot-no-upgrades`, `--trace FILE` a CSV row each time the wave, the game
// overs or the out-of-moves change and every 10 s, `--scene Game` to start
// in the game instead of on the loading and home screens. The summary adds what the battle made of it: allies
// summoned, enemies killed, coins dropped, the king's health. Options it does
// not know, and values that are not numbers, are refused (exit 2); --help
// prints BoardBotOptionsUsage (exit 0). Returns the exit code.
int RunBoardBot(std::vector<std::string> args);
std::string BoardBotOptionsUsage();

} // namespace Clutchbound::Gameplay
