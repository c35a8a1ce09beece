/*
 * Plays the board without a person, by feeding synthetic pointer presses, moves and releases into
 * the event system and reading the outcome back from the game's own managers. Tick runs once
 * before each frame as a small state machine: an idle tick handles the home screen and open panels
 * or starts a drag, the next tick releases it, and the one after judges from the move count
 * whether the board took it. RunBoardBot parses the options, builds the headless engine,
 * alternates Tick with engine steps until the game time is used up, and prints a summary.
 * Listeners on the game events and on each stage gather the counts that polling would miss.
 */
#include "lab/BoardBot.h"

#include "data/LocalDataManager.h"
#include "engine/app/App.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/ElementType.h"
#include "game/board/GridManager.h"
#include "game/board/MoveAdvisor.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/Unit.h"
#include "game/ui/GameTutorialManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/Home.h"
#include "game/ui/HomeUIManager.h"
#include "lab/PointerChaos.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

namespace {

constexpr int kPointer = 0;        // one finger
constexpr float kHomeLook = 1;     // seconds on the home screen before tapping Play
constexpr double kTraceEvery = 10; // seconds of game time between the trace's rows at least

// Projects through the main camera and drops the depth. A main camera must exist, which Choose and
// ChooseAny check before they offer a move.
engine::Vector2 ScreenOf(engine::Vector3 world) {
    engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The inverse of ScreenOf for points on the plane z = 0. The depth is the camera's distance to
// that plane, so a camera at z = -10 gives 10; this holds for a camera that looks straight along
// z.
engine::Vector3 WorldOf(engine::Vector2 screen) {
    engine::Camera* camera = engine::Camera::Main();
    float depth = -camera->GetTransform().Position().z;
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

const char* ReasonName(BoardBot::Move::Reason reason) {
    switch (reason) {
    case BoardBot::Move::Reason::Completes:
        return "completes";
    case BoardBot::Move::Reason::Gathers:
        return "gathers";
    case BoardBot::Move::Reason::Lesson:
        return "as the lesson asks";
    case BoardBot::Move::Reason::AnyEmpty:
        // Leaves the switch for the return below it, so a value outside the enum still yields a
        // string.
        break;
    }
    return "any empty";
}

} // namespace

// Both listeners capture this, so their ids are kept for the destructor. The out-of-moves listener
// only raises a flag: the restart waits for an idle tick in AnswerPanels and does not run inside
// the game's own event call.
BoardBot::BoardBot(engine::EventSystem& events, std::function<void(const std::string&)> report)
    : _events(events), _report(std::move(report)) {
    GameEvents& game = GameEvents::Current();
    _outOfMovesListener = game.OutOfMovesReported.Add([this] { _restartPending = true; });
    _allyListener = game.AllySummoned.Add([this](const MinionConfig*) {
        ++_stats.completions;
        Report("completed a nest (" + std::to_string(_stats.completions) + " in all)");
    });
}

// Without the removal the events would go on calling lambdas that point to a destroyed bot.
BoardBot::~BoardBot() {
    GameEvents& game = GameEvents::Current();
    game.OutOfMovesReported.Remove(_outOfMovesListener);
    game.AllySummoned.Remove(_allyListener);
}

void BoardBot::Report(const std::string& line) const {
    // The report function is optional, and calling an empty std::function throws.
    if (_report)
        _report(line);
}

std::optional<BoardBot::Move> BoardBot::Choose() {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    const auto& tiles = GridManager::Grid();
    if (!spawner || tiles.Empty() || !engine::Camera::Main())
        return std::nullopt;
    if (GameTutorialManager* lesson = GameTutorialManager::Instance();
        lesson && GameTutorialManager::IsFirstPlay()) {
        const std::optional<GameTutorialManager::Request> asked = lesson->CurrentRequest();
        ContainerGroup* group = asked ? GameTutorialManager::GetNestGroup(asked->id) : nullptr;
        // The lesson may ask for nothing, or for a group that cannot be dragged yet. Returning no
        // move makes Tick ask again on the next idle tick. Begin later uses the same id as an
        // index into ContainerGroups().
        if (!group || group->IsLocked() || !group->PointerContainer())
            return std::nullopt;
        return Move{asked->id, {asked->x, asked->y}, Move::Reason::Lesson, 0};
    }
    // The board's own advisor, which the hint of a stuck player asks too.
    const std::optional<MoveAdvisor::Move> best = MoveAdvisor::Best();
    if (!best)
        return std::nullopt;
    // Starts from the weakest reason and raises it when the advisor names a better one. The reason
    // serves the report alone; the drag itself needs only group and tile.
    Move move{best->group, best->tile, Move::Reason::AnyEmpty, best->gathered};
    if (best->reason == MoveAdvisor::Move::Reason::Completes)
        move.reason = Move::Reason::Completes;
    else if (best->reason == MoveAdvisor::Move::Reason::Gathers)
        move.reason = Move::Reason::Gathers;
    return move;
}

std::optional<BoardBot::Move> BoardBot::ChooseAny(float pick) {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    const auto& tiles = GridManager::Grid();
    if (!spawner || tiles.Empty() || !engine::Camera::Main())
        return std::nullopt;
    int group = -1;
    const std::vector<ContainerGroup*> groups = spawner->ContainerGroups();
    // The condition group < 0 ends the search at the first hit, so the careless player takes the
    // lowest index that is present, unlocked and has a pointer container.
    for (std::size_t g = 0; g < groups.size() && group < 0; ++g)
        if (groups[g] && !groups[g]->IsLocked() && groups[g]->PointerContainer())
            group = static_cast<int>(g);
    std::vector<engine::Vector2Int> empty;
    for (int y = 0; y < tiles.Height(); ++y)
        for (int x = 0; x < tiles.Width(); ++x)
            if (Tile* tile = tiles(x, y); tile && tile->IsEmpty())
                empty.push_back({x, y});
    if (group < 0 || empty.empty())
        return std::nullopt;
    // Scales pick to an index: with 5 empty tiles a pick of 0.5 gives 2.5, cut to index 2, the
    // third tile. The minimum keeps a pick of 1 on the last tile instead of past the end.
    const auto at = std::min(empty.size() - 1, static_cast<std::size_t>(pick * empty.size()));
    return Move{group, empty[at], Move::Reason::AnyEmpty, 0};
}

// Polls the save data and the level on idle ticks and folds the changes into the stats. It must
// run before AnswerPanels: if coins rose from 10 to 50 and a purchase then took 30, reading only
// afterwards would see 20 and count 10 earned instead of 40.
void BoardBot::WatchProgress() {
    LocalDataManager* data = LocalDataManager::Instance();
    if (data && data->UserData()) {
        const bool inLesson = data->UserData()->IsFirstPlay() && GameTutorialManager::Instance();
        if (_inLesson && !inLesson)
            Report("the first-play lesson is done");
        _inLesson = inLesson;
        _stats.lessonDone = !data->UserData()->IsFirstPlay();
        _stats.checkpoint = data->UserData()->CheckPointIndex();
        const int coins = data->UserData()->Coins();
        // Only rises count as earnings, and a negative _lastCoins means there is no earlier
        // balance to compare with. Going from 10 to 25 adds 15; falling from 25 to 5 adds nothing
        // and makes 5 the new base.
        if (_lastCoins >= 0 && coins > _lastCoins)
            _stats.coinsEarned += coins - _lastCoins;
        _lastCoins = coins;
    }
    if (const LevelManager* level = LevelManager::Instance();
        level && level->CurrentLevel() && level->CurrentWave()) {
        const int waves = static_cast<int>(level->CurrentLevel()->Waves().size());
        // Numbers waves from 1 and continues across loops: with 10 waves in the level, index 2 in
        // loop 1 gives 2 + 10 + 1 = 13. A negative loop count is treated as 0.
        const int number = level->CurrentWaveIndex() + waves * std::max(level->LoopCount(), 0) + 1;
        _stats.currentWave = number;
        // A restart at the checkpoint lowers currentWave but not wavesReached, so waves played a
        // second time are not reported again.
        if (number > _stats.wavesReached) {
            _stats.wavesReached = number;
            Report("wave " + std::to_string(number) + " (loop " + std::to_string(level->LoopCount()) + ")");
        }
        _stats.loops = std::max(_stats.loops, level->LoopCount());
    }
}

void BoardBot::BuyUpgrades() {
    GameUIManager* ui = GameUIManager::Instance();
    GameUpgradePanel* panel = ui ? ui->UpgradePanel() : nullptr;
    UpgradeManager* upgrades = UpgradeManager::Instance();
    LocalDataManager* data = LocalDataManager::Instance();
    if (!panel || !upgrades || !data || !data->UserData())
        return;
    // Costs and coins are read afresh on each pass, since a purchase can change both. With 100
    // coins and rows at 30, 50 and 40, the row at 30 goes first. The loop ends when no row has a
    // positive cost within the balance, so it relies on Upgrade() to spend coins or move the
    // prices.
    for (;;) {
        GameUpgradeField* cheapest = nullptr;
        int price = 0;
        for (GameUpgradeField* field : panel->upgradeFields()) {
            const int cost = upgrades->GetUpgradeCost(field->upgradeType());
            // A cost of 0 or less is not treated as something to buy. The strict comparison keeps
            // the earlier row when two cost the same.
            if (cost > 0 && cost <= data->UserData()->Coins() && (!cheapest || cost < price)) {
                cheapest = field;
                price = cost;
            }
        }
        if (!cheapest)
            return;
        // What the row's button does.
        cheapest->Upgrade();
        ++_stats.upgrades;
        _stats.coinsSpent += price;
        // Takes the balance after the purchase as the new base, so that the next coins earned are
        // counted in full and not set against the amount just spent.
        _lastCoins = data->UserData()->Coins();
        Report("bought an upgrade for " + std::to_string(price) + " coins");
    }
}

// Handles at most one panel per call, the game-over panel first. A true result makes Tick stop
// there, so no drag starts in the tick that closes a panel.
bool BoardBot::AnswerPanels() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui)
        return false;
    auto open = [](PanelController* panel) { return panel && panel->GetGameObject().ActiveSelf(); };
    if (open(ui->GameOverPanel())) {
        ++_stats.gameOvers;
        Report("the king fell: playing again");
        // Forgets the balance, so whatever the next reading finds after the game over becomes the
        // base and is not counted as earned.
        _lastCoins = -1;
        ui->GameOverPanel()->ClosePanel();
        return true;
    }
    // Either sign is enough: the panel on screen or the event flag. Clearing the flag here makes
    // an event and its panel, seen together, count as one restart. With the flag alone and no
    // panel open, the game manager is asked to restart directly.
    if (open(ui->NoMovesPanel()) || _restartPending) {
        _restartPending = false;
        ++_stats.restarts;
        Report("out of moves after " + std::to_string(_stats.moves) + " moves: restarting at the checkpoint");
        // As the player would: the no-moves panel's restart, which also lets
        // game time run again.
        if (open(ui->NoMovesPanel()))
            ui->NoMovesPanel()->ClosePanel();
        else if (GameManager* driver = GameManager::Instance())
            driver->RestartToCheckpoint();
        return true;
    }
    if (open(ui->UpgradePanel())) {
        if (_buysUpgrades)
            BuyUpgrades();
        ui->UpgradePanel()->ClosePanel();
        return true;
    }
    if (open(ui->SettingsPanel())) {
        ui->SettingsPanel()->ClosePanel();
        return true;
    }
    return false;
}

// Returns true while the home screen exists, even when nothing was tapped, because there is no
// board to play and Tick must go no further. Leaving the screen resets _homeSince, so a later
// visit gets its own pause.
bool BoardBot::EnterFromHome() {
    if (!Home::HomeUIManager::Instance()) {
        _homeSince = -1;
        return false;
    }
    // A moment on the screen first, as a person looks before tapping; a tap
    // that did not take is tried again.
    const float now = engine::Time::RealtimeSinceStartup();
    if (_homeSince < 0)
        _homeSince = now;
    // Measured in real time. A screen first seen at 12.0 s is tapped from 13.0 s on, and if it is
    // still there, again from 14.0 s. While a scene is loading no tap is sent.
    if (engine::SceneLoader::Current().IsLoading() || now - _homeSince < kHomeLook)
        return true;
    Home::Home* home = engine::FindObjectOfType<Home::Home>();
    engine::Button* play = home ? home->PlayButton() : nullptr;
    auto* rect = play ? play->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !play->GetGameObject().ActiveInHierarchy())
        return true;
    // Press and release fall on the same point in the same tick, so there is no movement that
    // could turn the tap into a drag.
    const engine::Vector2 at = rect->ScreenRect().Center();
    _events.PointerDown(kPointer, at);
    _events.PointerUp(kPointer, at);
    _homeSince = now; // the next try, if any, a moment later
    ++_stats.plays;
    Report("tapped Play on the home screen");
    return true;
}

// A drop takes three ticks with a frame between them: Begin presses and drags, Finish releases,
// and Settling reads the result. The frames in between let the game act on the pointer events.
// Panels and progress are looked at in the idle phase alone, so a gesture is completed before
// anything else is answered.
void BoardBot::Tick() {
    switch (_phase) {
    case Phase::Idle: {
        if (EnterFromHome())
            return;
        WatchProgress();
        if (AnswerPanels())
            return;
        // _lastDrop starts far in the past, so the first drop does not wait. It is set only when a
        // drag begins; a tick that finds no move tries again without a new pause.
        if (engine::Time::GameTime() - _lastDrop < _pace)
            return;
        // The lesson overrides both idle and careless play, since it moves on only by the
        // placements it asks for. The direct check covers a lesson that WatchProgress has not
        // recorded.
        const bool lesson =
            _inLesson || (GameTutorialManager::Instance() && GameTutorialManager::IsFirstPlay());
        if (_idle && !lesson)
            return;
        std::optional<Move> move;
        if (_careless && !lesson) {
            // xorshift: the careless picks repeat with the seed.
            _random ^= _random << 13;
            _random ^= _random >> 7;
            _random ^= _random << 17;
            // The top 24 bits fit a float exactly, so dividing by 2^24 gives a value from 0 up to
            // but not including 1: top bits of 8388608 give 0.5. The generator would stay at zero
            // from a zero state; SetCareless adds 1, so seed 0 starts from 1.
            move = ChooseAny(static_cast<float>(_random >> 40) / static_cast<float>(1ull << 24));
        } else {
            move = Choose();
        }
        if (move) {
            Begin(*move);
            _lastDrop = engine::Time::GameTime();
        }
        return;
    }
    case Phase::Dragging:
        Finish();
        return;
    case Phase::Settling: {
        // The release was dispatched in the frame just run.
        ContainerGroupManager* spawner = ContainerGroupManager::Instance();
        // The pointer calls do not tell whether the drop was accepted, so the spawner's move count
        // does: 7 at the press and 8 now means taken. An unchanged count, or a spawner that has
        // gone, is recorded as a refused drop.
        const bool taken = spawner && spawner->MoveCount() > _movesBefore;
        const std::string where = "group " + std::to_string(_move.group) + " to tile (" +
                                  std::to_string(_move.tile.x) + ", " + std::to_string(_move.tile.y) + ")";
        if (taken) {
            ++_stats.moves;
            Report("move " + std::to_string(_stats.moves) + ": " + where + ", " + ReasonName(_move.reason));
        } else {
            ++_stats.failedDrops;
            Report("drop refused: " + where);
        }
        _phase = Phase::Idle;
        return;
    }
    }
}

// Must run in the same tick as the choice: the group index is used unchecked, and a frame in
// between could lock or replace the group.
void BoardBot::Begin(const Move& move) {
    ContainerGroup* group =
        ContainerGroupManager::Instance()->ContainerGroups()[static_cast<std::size_t>(move.group)];
    // Press in the middle of the group's touch area, then move past the drag
    // threshold so that the drag begins.
    engine::Vector3 centre = group->GetTransform().Position();
    engine::Vector2 touch = group->Config().PointerPosition;
    engine::Vector2 press = ScreenOf({centre.x + touch.x, centre.y + touch.y, 0});
    // Twice the threshold leaves a clear margin: with a threshold of 10 pixels, a press at y = 500
    // is dragged to y = 520. Finish needs this point to work out how the group sits relative to
    // the finger.
    _dragPoint = press + engine::Vector2{0, _events.DragThresholdPixels() * 2};
    _events.PointerDown(kPointer, press);
    _events.PointerMove(kPointer, _dragPoint);
    _move = move;
    _movesBefore = ContainerGroupManager::Instance()->MoveCount();
    _phase = Phase::Dragging;
}

// A frame has run since Begin, so the group and the tile are looked up again instead of being kept
// as pointers.
void BoardBot::Finish() {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    ContainerGroup* group =
        spawner ? spawner->ContainerGroups()[static_cast<std::size_t>(_move.group)] : nullptr;
    Tile* tile = GridManager::GetTile(_move.tile.x, _move.tile.y);
    // The fallback when the group or tile is gone. The finger is lifted in either case, or the
    // pointer would stay pressed into the next gesture.
    engine::Vector2 release = _dragPoint;
    if (group && tile) {
        // Where the nest hangs under the finger decides where the finger goes.
        engine::Vector3 hang = group->GetTransform().Position() - WorldOf(_dragPoint);
        // Takes the offset between group and finger off the target, so that the group, not the
        // finger, lands on the tile. With the group at (2, 1) and the finger at (2, 0.5), the
        // offset is (0, 0.5); for a tile at (4, 3) the finger goes to (4, 2.5).
        release = ScreenOf(tile->GetTransform().Position() - hang);
    }
    _events.PointerMove(kPointer, release);
    _events.PointerUp(kPointer, release);
    _phase = Phase::Settling;
}

// Printed by --help and after each refusal, so an option added to the parsing in RunBoardBot needs
// its line here as well.
std::string BoardBotOptionsUsage() {
    return "  --seconds N           game seconds to play (default 60)\n"
           "  --seed S              seed of the random numbers (default 1)\n"
           "  --bot-pace S          at least S seconds of game time between drops (a human's pace);\n"
           "                        idle: no drop after the first-play lesson\n"
           "  --bot-careless        any group onto a random empty tile, whatever it gathers\n"
           "  --bot-no-upgrades     never buys an upgrade\n"
           "  --trace FILE          a CSV row each time the wave, the game overs or the\n"
           "                        out-of-moves change, and every 10 s (the allies alive)\n"
           "  --scene Game          start in the game (tools); by default the bot enters as a player\n"
           "                        does: the loading screen, the home screen, its Play button\n"
           "  --bot-chaos           add random extra touches on other fingers: presses, drags and\n"
           "                        releases at random places and times (soak runs)\n"
           "  --quiet               print the summary alone, not every move\n"
           "  --screenshot FILE     a PNG of the board at the end (1080x1920)\n"
           "  --draw                draw every frame offscreen as the window would (for measuring)\n"
           "  --data-dir DIR        play on this data folder (default: a throwaway one)\n"
           "  --verbose             print every log line too\n";
}

int RunBoardBot(std::vector<std::string> args) {
    float seconds = 60;
    float pace = 0;
    uint64_t seed = 1;
    bool quiet = false;
    bool chaos = false;
    bool draw = false; // every frame, offscreen, as the window would
    std::string screenshot;
    std::string trace;
    std::string ownData;
    bool straightIntoGame = false;
    bool idle = false, careless = false, noUpgrades = false;
    // Looked for before TakeSharedOptions, which gets the list by reference and can take the
    // option out of it. Both spellings count: the folder as the next word, or joined with an
    // equals sign.
    const bool dataGiven = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--data-dir" || a.rfind("--data-dir=", 0) == 0;
    });
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "bot: %s\n%s", why.c_str(), BoardBotOptionsUsage().c_str());
        return 2;
    };
    // Help is searched for ahead of all parsing, so it wins even beside a wrong option, and no
    // folder or engine is created for it.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::printf("Usage: clutchbound --bot [options]\n%s", BoardBotOptionsUsage().c_str());
            return 0;
        }
    if (!engine::TakeSharedOptions(args))
        return 2;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        const bool hasValue = i + 1 < args.size();
        // Only a look at the next word, which may itself be an option. A branch that uses it must
        // step i past it, or the value would be parsed as an option in the next round.
        if (hasValue)
            value = args[i + 1];
        char* end = nullptr;
        if (a == "--bot" || a == "--headless") { // the bot is always headless
            continue;
        } else if (a == "--scene") {
            if (!hasValue || value != "Game")
                return refuse("--scene takes Game alone (straight into the game); the bot enters through "
                              "the home screen otherwise");
            straightIntoGame = true;
            ++i;
        } else if (a == "--draw") {
            draw = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--bot-chaos") {
            chaos = true;
        } else if (a == "--seconds") {
            seconds = hasValue ? std::strtof(value.c_str(), &end) : 0;
            // The end pointer catches trailing text such as "12x". Writing !(seconds > 0) instead
            // of seconds <= 0 also refuses NaN, and isfinite refuses infinity, with which the main
            // loop would not reach its time limit.
            if (!hasValue || value.empty() || *end != '\0' || !(seconds > 0) || !std::isfinite(seconds))
                return refuse("--seconds needs a positive number of seconds");
            ++i;
        } else if (a == "--bot-careless") {
            careless = true;
        } else if (a == "--bot-no-upgrades") {
            noUpgrades = true;
        } else if (a == "--bot-pace" && value == "idle") {
            idle = true;
            ++i;
        } else if (a == "--bot-pace") {
            pace = hasValue ? std::strtof(value.c_str(), &end) : -1;
            if (!hasValue || value.empty() || *end != '\0' || !(pace >= 0) || !std::isfinite(pace))
                return refuse("--bot-pace needs a number of seconds of 0 or more, or idle");
            ++i;
        } else if (a == "--seed") {
            // On overflow strtoull returns its largest value, which is also a valid seed, so errno
            // alone tells them apart and must be cleared first: 18446744073709551615 passes and
            // one more is refused. A leading minus is checked separately because strtoull accepts
            // it and wraps the number round.
            errno = 0;
            seed = hasValue ? std::strtoull(value.c_str(), &end, 10) : 0;
            if (!hasValue || value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE)
                return refuse("--seed needs a whole number of 0 or more");
            ++i;
        } else if (a == "--screenshot") {
            if (!hasValue || value.empty())
                return refuse("--screenshot needs a FILE");
            screenshot = value;
            ++i;
        } else if (a == "--trace") {
            if (!hasValue || value.empty())
                return refuse("--trace needs a FILE");
            trace = value;
            ++i;
        } else {
            return refuse("unknown option " + a);
        }
    }
    if (!dataGiven) {
        // A throwaway save: the bot must not play on the player's record.
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchbound-bot-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's own
        // buffer. ownData is filled only when the folder was made here, and it decides what is
        // deleted at the end. The path is set before the engine starts and the first scene loads.
        if (char* made = mkdtemp(pattern.data())) {
            ownData = made;
            engine::Paths::SetPersistentDataPath(ownData);
        }
    }
    const auto wallStart = std::chrono::steady_clock::now();
    BoardBot::Stats stats;
    struct {
        int alliesSummoned = 0, enemiesKilled = 0, coinsEarned = 0;
        int kingHealth = 0, kingMaxHealth = 0;
        float kingFellAt = -1;
    } battle;
    float simulated = 0;
    int result = 0;
    // The offscreen display exists from the start, so that the art rasterises for it.
    std::unique_ptr<engine::Display> display;
    if ((draw || !screenshot.empty()) && !(display = engine::Display::OpenOffscreen(1080, 1920)))
        return 1;
    {
        // The enclosing block bounds the engine's life. Locals go in reverse order: the bot, which
        // holds a reference to the event system, before the event system, and that before the
        // runner. What the summary needs is therefore copied to variables outside the block.
        engine::HeadlessRunner run(seed);
        engine::EventSystem events(run.GetEngine());
        auto print = [quiet](const std::string& line) {
            if (!quiet)
                std::printf("[%8.2f s] %s\n", engine::Time::TimeSinceLevelLoad(), line.c_str());
        };
        BoardBot bot(events, print);
        bot.SetPace(pace);
        bot.SetIdle(idle);
        bot.SetCareless(careless, seed);
        bot.SetBuysUpgrades(!noUpgrades);
        std::optional<PointerChaos> fingers;
        if (chaos)
            fingers.emplace(events, seed, engine::Vector2{1080, 1920});
        // As a player enters: the loading screen, the home screen, Play.
        // --scene Game starts in the game for tools.
        engine::SceneManager::LoadScene(straightIntoGame ? "Game" : "Loading");
        std::FILE* traceFile = trace.empty() ? nullptr : std::fopen(trace.c_str(), "w");
        if (!trace.empty() && !traceFile) {
            std::fprintf(stderr, "bot: cannot write %s\n", trace.c_str());
            return 1;
        }
        // Allies on the stage now: the player's side without the king.
        auto alliesAlive = [] {
            // With the king and three allies registered the count is 4 and the result 3. The king
            // is subtracted only while he is in the list, so after his removal the remaining
            // allies are still counted correctly.
            int allies = static_cast<int>(Unit::Units.Count(Faction::Player));
            if (StageManager* stage = StageManager::Instance();
                stage && stage->Player() && Unit::Units[Faction::Player].Contains(stage->Player()))
                --allies;
            return std::max(allies, 0);
        };
        // The values must stay in the order of the header line written below. Without a trace file
        // the call does nothing, so callers need no check.
        auto row = [traceFile, &run, &alliesAlive](const BoardBot::Stats& s) {
            if (traceFile)
                std::fprintf(traceFile, "%.2f,%d,%d,%d,%d,%d,%d,%d,%d,%d\n",
                             run.GetEngine().GetClock().gameTime, s.currentWave, s.loops, s.gameOvers,
                             s.coinsEarned, s.coinsSpent, s.upgrades, alliesAlive(), s.restarts,
                             s.checkpoint);
        };
        if (traceFile)
            std::fprintf(traceFile, "seconds,wave,loop,game_overs,coins_earned,coins_spent,upgrades,allies,"
                                    "out_of_moves,checkpoint\n");
        // The stats start at 0, so -1 differs from each of them and the first frame gets a row.
        int lastWave = -1, lastGameOvers = -1, lastRestarts = -1;
        double nextSample = 0; // a row every kTraceEvery seconds too, for the army's size
        // What the battle made of the bot's nests, over every scene it plays
        // (a game over reloads the scene and its stage).
        engine::Ref<StageManager> watched;
        // Subscribes once per stage. Without the comparison each frame would add another pair of
        // listeners and a single death would be counted many times over. The listeners refer to
        // battle, which is declared outside the engine's block and so outlives the stages.
        auto watchStage = [&] {
            StageManager* stage = StageManager::Instance();
            if (!stage || watched.Get() == stage)
                return;
            watched = stage;
            stage->MinionSpawned().Add([&battle](Minion& minion) {
                if (minion.Config()->Faction() == Faction::Player)
                    ++battle.alliesSummoned;
            });
            stage->UnitDied().Add([&battle, print](Unit& unit, int coins) {
                // Coins are added for any unit's death, while only enemies count as kills. This is
                // what the units dropped; the bot's own coinsEarned is measured from the saved
                // balance, so the two figures can differ.
                battle.coinsEarned += coins;
                if (unit.Config()->Faction() == Faction::Enemy)
                    ++battle.enemiesKilled;
                if (dynamic_cast<Player*>(&unit)) {
                    battle.kingFellAt = engine::Time::GameTime();
                    print("the king has fallen");
                }
            });
        };
        // Tick comes before Step so that the pointer events it sends are there for the frame about
        // to run. The stage is looked up after the step, since a step can bring in a new scene.
        while (run.GetEngine().GetClock().gameTime < seconds) {
            bot.Tick(); // the bot's own thinking is not the game's frame
            if (fingers)
                fingers->Tick();
            engine::FrameMarks::Begin();
            run.Step();
            if (draw)
                engine::Renderer::RenderFrameIfChanged(*display);
            engine::FrameMarks::End();
            // Passes the requested exit code on. The break skips this frame's trace check, but the
            // final row and the summary are still written.
            if (engine::StopRequested()) { // the scene could not be built
                result = *engine::StopRequested();
                break;
            }
            watchStage();
            const BoardBot::Stats& now = bot.GetStats();
            const double gameTime = run.GetEngine().GetClock().gameTime;
            if (now.currentWave != lastWave || now.gameOvers != lastGameOvers ||
                now.restarts != lastRestarts || gameTime >= nextSample) {
                lastWave = now.currentWave;
                lastGameOvers = now.gameOvers;
                lastRestarts = now.restarts;
                // Counts from the row just written, not from a fixed grid: a sample at 10.02 s
                // puts the next at 20.02 s. A row caused by a change of wave in between leaves the
                // schedule as it is.
                if (gameTime >= nextSample)
                    nextSample = gameTime + kTraceEvery;
                row(now);
            }
        }
        if (fingers)
            std::printf("bot: %d extra random touches\n", fingers->Gestures());
        fingers.reset();
        stats = bot.GetStats();
        // One last row whatever the schedule says, so the trace ends with the same stats that the
        // summary prints.
        row(stats);
        if (traceFile)
            std::fclose(traceFile);
        // Read while the scene still exists. With no stage or no king both values keep their 0,
        // and the summary shows 0/0.
        if (StageManager* stage = StageManager::Instance(); stage && stage->Player()) {
            battle.kingHealth = std::max(0, stage->Player()->Health());
            battle.kingMaxHealth = stage->Player()->MaxHealth();
        }
        simulated = run.GetEngine().GetClock().gameTime;
        if (display && !screenshot.empty()) {
            // Draws unconditionally, unlike the call in the loop, so the picture shows the final
            // state even when no frame was drawn before. A failed save changes the exit code but
            // does not hold back the summary.
            engine::Renderer::RenderFrame(*display);
            if (display->SavePng(screenshot))
                std::printf("bot: the board as it stood at the end is in %s\n", screenshot.c_str());
            else
                result = 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The factor is game time over wall time: 60 s played in 2 s prints 30x, and a wall time of 0
    // prints 0 instead of dividing. The seed is cast because the type behind uint64_t varies
    // between platforms while %llu does not.
    std::printf("bot: %.1f s played in %.2f s (%.0fx), seed %llu: %d moves, %d completions, %d out-of-moves "
                "restarts, %d refused drops; wave %d reached, %d loops, %d game overs, %d coins earned, %d "
                "spent, %d upgrades; first-play lesson %s\n",
                simulated, wall, wall > 0 ? simulated / wall : 0.0, static_cast<unsigned long long>(seed),
                stats.moves, stats.completions, stats.restarts, stats.failedDrops, stats.wavesReached,
                stats.loops, stats.gameOvers, stats.coinsEarned, stats.coinsSpent, stats.upgrades,
                stats.lessonDone ? "done" : "not done");
    // A negative kingFellAt means he did not fall. Otherwise it holds the latest fall, cut to
    // whole seconds, so 42.9 prints as 42. The temporary string lives until the printf call is
    // over, so its c_str() stays valid there.
    std::printf(
        "bot: battle: %d allies summoned, %d enemies killed, %d coins dropped, king's health %d/%d%s\n",
        battle.alliesSummoned, battle.enemiesKilled, battle.coinsEarned, battle.kingHealth,
        battle.kingMaxHealth,
        battle.kingFellAt >= 0
            ? (" (last fell at " + std::to_string(static_cast<int>(battle.kingFellAt)) + " s)").c_str()
            : "");
    // Deletes only a folder this run created; one given with --data-dir is kept. It comes after
    // the engine's block, when the runner no longer exists. The error code version does not throw
    // on a failed removal, and the result stays as it was.
    if (!ownData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownData, ec);
    }
    return result;
}

} // namespace Clutchbound::Gameplay
