/*
 * Replays a scripted board from a JSON file and prints what the board did as JSON. The record
 * types parse the file and reject what one record can show to be wrong; Lab::Resolve then turns
 * kind names into ElementType pointers and checks tiles against the grid, and Lab::Run builds the
 * grid, places the drops one by one and steps frames until the board rests. Listeners on the
 * board's events and the grid's sort signals fill the output lists and the frame counters that Run
 * reads after a drop. Resolve must come before Run, which indexes the resolved lists by the
 * positions of the file's nests and drops.
 */
#include "lab/BoardLab.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardEvents.h"
#include "game/board/ElementType.h"
#include "game/board/GridConfig.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/SortElement.h"
#include "game/board/Tile.h"
#include "lab/LabJson.h"
#include "scenes/BoardContent.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace Clutchbound::Gameplay {

namespace {

using Brindlecap::BCHelpers::Extensions::Matrix;

using Json = nlohmann::ordered_json;

// A drop has this long to come to rest: far beyond any real chain of sorting.
constexpr int kMaxFramesPerDrop = 60 * 60;
// Each drop may run that long; a case is a few drops, not a whole game.
constexpr std::size_t kMaxDrops = 1000;
// Egg kinds of the lab's own: the game has three.
constexpr std::size_t kMaxKinds = 64;

// One nest as the file gives it. Whether Tile is inside the grid and the egg names exist is
// checked later, in Lab::Resolve, because this record sees neither Size nor Kinds.
struct LabNest {
    engine::Vector2Int Tile;
    std::vector<std::string> Eggs;
    void Read(engine::RecordReader& r) {
        Tile = r.Required<engine::Vector2Int>("Tile");
        Eggs = r.Array<std::string>("Eggs");
        if (Eggs.size() > SortContainer::MaxElementCount)
            r.FailAt("Eggs", "a nest holds at most " + std::to_string(SortContainer::MaxElementCount) +
                                 " eggs, found " + std::to_string(Eggs.size()));
    }
};

// One nest of a group drop: its cell in the group's matrix, indexed [x, y].
struct LabCell {
    engine::Vector2Int Cell;
    std::vector<std::string> Eggs;
    void Read(engine::RecordReader& r) {
        Cell = r.Required<engine::Vector2Int>("Cell");
        // Run uses the cell as a matrix index, so a negative one has to stop here.
        if (Cell.x < 0 || Cell.y < 0)
            r.FailAt("Cell", "a cell is at (0, 0) or beyond");
        // A group's matrix is as large as its farthest cell.
        if (Cell.x >= GridConfig::kMaxSize || Cell.y >= GridConfig::kMaxSize)
            r.FailAt("Cell", "a cell is inside a board's largest size, " +
                                 std::to_string(GridConfig::kMaxSize) + " x " +
                                 std::to_string(GridConfig::kMaxSize));
        Eggs = r.Array<std::string>("Eggs");
        if (Eggs.size() > SortContainer::MaxElementCount)
            r.FailAt("Eggs", "a nest holds at most " + std::to_string(SortContainer::MaxElementCount) +
                                 " eggs, found " + std::to_string(Eggs.size()));
    }
};

// A drop: one nest on Tile, or a group of nests whose cell (0, 0) is on Tile.
struct LabDrop {
    engine::Vector2Int Tile;
    std::vector<std::string> Eggs;
    std::vector<LabCell> Cells;
    void Read(engine::RecordReader& r) {
        Tile = r.Required<engine::Vector2Int>("Tile");
        // Equal answers mean both keys or neither, so the one comparison rejects both cases.
        if (r.Has("Cells") == r.Has("Eggs"))
            r.Fail("a drop names its Eggs (one nest) or its Cells (a group of nests), not both");
        if (r.Has("Eggs")) {
            // Tile and Eggs sit on the drop record itself, so LabNest's reader can run on the same
            // r and bring its egg limit along. Cells stays empty, which marks the drop as a single
            // nest from here on.
            LabNest one;
            one.Read(r);
            Eggs = one.Eggs;
            return;
        }
        Cells = r.Array<LabCell>("Cells");
        if (Cells.empty())
            r.FailAt("Cells", "a group holds at least one nest");
        // Compares each cell with those before it, so the error names the later of two equal ones.
        // Run keeps one nest pointer per matrix cell, and a second nest on a cell would overwrite
        // the first.
        for (std::size_t i = 0; i < Cells.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (Cells[i].Cell == Cells[j].Cell)
                    r.Field("Cells").Element(i).FailAt("Cell", "the cell is given twice");
    }
    // The nests of the drop, one cell each.
    std::vector<LabCell> AsCells() const {
        // A single nest becomes a group of one at cell (0, 0), so Resolve and Run handle both
        // forms alike. Empty Cells can only mean the single form, as Read rejects an empty group.
        return Cells.empty() ? std::vector<LabCell>{{{0, 0}, Eggs}} : Cells;
    }
};

// The whole file. Size is the only field that must be present.
struct LabFile {
    engine::Vector2Int Size;
    // Absent and empty differ: without a value the lab takes the game's own kinds, while an empty
    // list leaves no kind at all and any egg name then fails in ResolveEggs.
    std::optional<std::vector<std::string>> Kinds;
    std::vector<LabNest> Nests;
    std::vector<LabDrop> Drops;
    int Seed = 1;
    void Read(engine::RecordReader& r) {
        Size = r.Required<engine::Vector2Int>("Size");
        GridConfig::CheckSize(r, "Size", Size);
        Kinds = r.Optional("Kinds", std::optional<std::vector<std::string>>{});
        if (Kinds && Kinds->size() > kMaxKinds)
            r.FailAt("Kinds", "a lab has at most " + std::to_string(kMaxKinds) + " kinds, found " +
                                  std::to_string(Kinds->size()));
        Nests = r.Optional("Nests", std::vector<LabNest>{});
        // Counts the raw array before the drops are parsed below, so an overlong list fails
        // without its entries being read.
        if (r.Has("Drops") && r.Field("Drops").ArraySize() > kMaxDrops)
            r.FailAt("Drops", "a lab has at most " + std::to_string(kMaxDrops) + " drops, found " +
                                  std::to_string(r.Field("Drops").ArraySize()));
        Drops = r.Optional("Drops", std::vector<LabDrop>{});
        Seed = r.Optional("Seed", 1);
    }
};

// Builds the name from coordinates because Resolve runs before the grid exists and has no Tile to
// ask.
std::string TileName(engine::Vector2Int at) {
    return engine::Format("Tile ({0}, {1})", {std::to_string(at.x), std::to_string(at.y)});
}
// Accepts null, so a hand-over whose nest has no tile still gets an entry.
std::string NameOf(const Tile* tile) {
    return tile ? tile->GetGameObject().Name() : "(no tile)";
}

// One replay of one file. It keeps a reference to the LabFile, which must outlive it, and Run
// moves the collected lists out at the end, so a Lab is good for a single Run.
class Lab {
public:
    // A negative Seed wraps when cast: -1 becomes the largest 64-bit value.
    explicit Lab(const LabFile& file) : _file(file), _run(static_cast<uint64_t>(file.Seed)) {}

    // Checks what the reader cannot: names of kinds, tiles inside the grid,
    // one nest a tile. Throws ContentError through the reader.
    void Resolve(const engine::RecordReader& root, const BoardContent& content) {
        // The kinds come first, since the eggs of the nests and drops below are looked up in
        // _kinds.
        if (_file.Kinds) {
            for (std::size_t i = 0; i < _file.Kinds->size(); ++i) {
                const std::string& name = (*_file.Kinds)[i];
                if (name.empty())
                    root.Field("Kinds").Element(i).Fail("a kind needs a name");
                // Find sees only the kinds added so far, so the second of two equal names is
                // reported. A repeat could never be reached later, as Find returns the first
                // match.
                if (Find(name))
                    root.Field("Kinds").Element(i).Fail("the kind \"" + name + "\" is listed twice");
                // _kinds points at the ElementType, not at its unique_ptr, so the pointer stays
                // good when _ownKinds grows and moves its elements.
                _ownKinds.push_back(std::make_unique<ElementType>(name));
                _kinds.push_back(_ownKinds.back().get());
            }
        } else {
            // Borrowed pointers: content must outlive this Lab.
            for (const auto& kind : content.Kinds())
                _kinds.push_back(kind.get());
        }
        // Only the starting nests are held to one a tile here. A drop onto an occupied tile passes
        // Resolve and is left to CanPlace during the run.
        std::vector<engine::Vector2Int> taken;
        if (!_file.Nests.empty())
            _nests = ResolveNests(root.Field("Nests"), _file.Nests, &taken);
        for (std::size_t i = 0; i < _file.Drops.size(); ++i) {
            const engine::RecordReader drop = root.Field("Drops").Element(i);
            // Only the tile under cell (0, 0) must be inside the grid. Whether a group's other
            // cells fit is for CanPlace to answer, and the output reports that answer as placed.
            CheckInGrid(drop, _file.Drops[i].Tile);
            const std::vector<LabCell> cells = _file.Drops[i].AsCells();
            std::vector<std::vector<const ElementType*>> kinds;
            // The reader passed on has to match the file's shape, so that an error points at the
            // right Eggs: on the drop itself for a single nest, under Cells for a group.
            for (std::size_t c = 0; c < cells.size(); ++c)
                kinds.push_back(ResolveEggs(
                    _file.Drops[i].Cells.empty() ? drop : drop.Field("Cells").Element(c), cells[c].Eggs));
            _drops.push_back(std::move(kinds));
        }
    }

    // Runs the board; false (with a line on err) when a drop does not come to rest.
    bool Run(const BoardContent& content, Json& result, std::ostream& err) {
        // Opened before the grid is made, so the output's log covers the setup as well as the
        // drops.
        engine::LogCapture log;
        GridConfig config = content.Grid();
        // config is a copy, so the file's size replaces the game's for this run only.
        config.Size = _file.Size;
        _grid = BoardContent::CreateGrid(config);
        _run.Step();
        // Added after the first step but before the given nests, so an event raised while those
        // spawn is recorded too, with drop -1.
        Listen();
        for (std::size_t i = 0; i < _file.Nests.size(); ++i)
            TileAt(_file.Nests[i].Tile)->SpawnAsGiven(_nests[i]);

        Json drops = Json::array();
        bool rested = true;
        // A drop that does not come to rest ends the replay, since the next one would land on a
        // moving board. The results below are still filled in and show how far the run got.
        for (std::size_t i = 0; i < _file.Drops.size() && rested; ++i) {
            _drop = static_cast<int>(i);
            // Both clocks start at the drop. The listener moves _taskStart on with each sort task,
            // while _origin stays, so that taskStartsAfter can be measured from it.
            _origin = _taskStart = Frame();
            _firstTaskStart = -1;
            _tasks = _batches = 0;
            // The drop as a container group makes it: fresh nests in a matrix,
            // placed as one move through the game's own placement.
            const std::vector<LabCell> cells = _file.Drops[i].AsCells();
            // The matrix reaches from (0, 0) to the farthest cell on each axis: cells (0, 0) and
            // (2, 1) give 3 x 2, with four places left empty.
            int width = 1, height = 1;
            for (const LabCell& cell : cells) {
                width = std::max(width, cell.Cell.x + 1);
                height = std::max(height, cell.Cell.y + 1);
            }
            Matrix<SortContainer*> group(width, height);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                SortContainer* nest = SortContainer::Make(content.Nest().Template);
                nest->SetSortingLayer(SortingLayers::ActiveNest);
                // Resolve walked the same AsCells list, so c picks matching entries in _drops[i]
                // and cells.
                nest->Spawn(_drops[i][c]);
                group(cells[c].Cell.x, cells[c].Cell.y) = nest;
            }
            const engine::Vector2Int anchor = _file.Drops[i].Tile;
            Tile* tile = TileAt(anchor);
            // Asked for the whole group before anything is placed. On a refusal the nests made
            // above are still this loop's to deal with, and the else branch releases them.
            const bool placed = GridManager::CanPlace(group, anchor.x, anchor.y);
            Json targets = Json::array();
            if (placed)
                GridManager::PlaceAll(group, anchor,
                                      [&](Tile& target) { targets.push_back(NameOf(&target)); });
            else
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        if (SortContainer* nest = group(x, y))
                            nest->Release();
            // Cleared right before the wait, so the end of an earlier drop's batch cannot satisfy
            // it.
            _batchEnd = -1;
            // A placed drop needs a finished batch as well as a quiet board, because the board may
            // look quiet before the sorting has begun. A refused drop starts no batch, so waiting
            // for one would use up the whole frame limit.
            rested = _run.Until([this, placed] { return (!placed || _batchEnd >= 0) && AtRest(); },
                                kMaxFramesPerDrop);
            Json entry = {{"tile", NameOf(tile)}, {"placed", placed}};
            if (!_file.Drops[i].Cells.empty()) {
                entry["tiles"] = targets;    // where a group's nests went, in placing order
                entry["tasks"] = _tasks;     // run back to back; times count from the last one's start
                entry["batches"] = _batches; // one out-of-moves check for the move
            }
            // A refused drop has no sort task to time, so null is written instead of a number
            // worked out from the -1 markers.
            entry["taskStartsAfter"] = placed ? Json(Seconds(_firstTaskStart - _origin)) : Json(nullptr);
            entry["batchEndsAt"] = placed ? Json(Seconds(_batchEnd - _taskStart)) : Json(nullptr);
            // Counts from the latest sort task, or from the drop itself when no task started.
            entry["restAt"] = Seconds(Frame() - _taskStart);
            drops.push_back(std::move(entry));
            // Goes to err, apart from the JSON. The limit of 3600 frames is printed as 60 s, at 60
            // frames to the second.
            if (!rested)
                err << "board-lab: drop " << i << " onto " << NameOf(tile) << " did not come to rest within "
                    << kMaxFramesPerDrop / 60 << " s\n";
        }
        // The callbacks capture this, so they must be gone before the Lab is. Removing them here
        // also keeps them from writing to the lists once those are moved out below.
        Unlisten();

        // ordered_json keeps insertion order, so the order of these assignments is the order of
        // the printed output.
        result["drops"] = std::move(drops);
        result["handovers"] = std::move(_handovers);
        result["clears"] = std::move(_clears);
        result["completions"] = std::move(_completions);
        result["board"] = Board();
        Json lines = Json::array();
        for (const auto& line : log.Lines())
            lines.push_back(line.level == engine::LogLevel::Info
                                ? line.text
                                : std::string("[") + engine::LogLevelName(line.level) + "] " + line.text);
        result["log"] = std::move(lines);
        return rested;
    }

private:
    // The kinds of each entry of a list; taken, when given, collects the tiles
    // already holding a nest, for lists that allow one nest a tile.
    std::vector<std::vector<const ElementType*>> ResolveNests(const engine::RecordReader& list,
                                                              const std::vector<LabNest>& nests,
                                                              std::vector<engine::Vector2Int>* taken) const {
        // Gets one entry per nest, in the same order, because Run pairs the two lists by index.
        std::vector<std::vector<const ElementType*>> resolved;
        for (std::size_t i = 0; i < nests.size(); ++i) {
            engine::RecordReader entry = list.Element(i);
            const engine::Vector2Int at = nests[i].Tile;
            CheckInGrid(entry, at);
            if (taken) {
                // The tile has passed CheckInGrid and repeats are refused, so taken holds at most
                // Size.x * Size.y tiles and a linear search will do.
                if (std::find(taken->begin(), taken->end(), at) != taken->end())
                    entry.FailAt("Tile", TileName(at) + " already has a nest");
                taken->push_back(at);
            }
            resolved.push_back(ResolveEggs(entry, nests[i].Eggs));
        }
        return resolved;
    }
    // Tiles count from 0: in a 3 x 1 grid (2, 0) passes and (3, 0) fails. Run relies on this
    // check, as it uses the result of TileAt without a null test.
    void CheckInGrid(const engine::RecordReader& entry, engine::Vector2Int at) const {
        if (at.x < 0 || at.y < 0 || at.x >= _file.Size.x || at.y >= _file.Size.y)
            entry.FailAt("Tile",
                         engine::Format("({0}, {1}) is outside the {2} x {3} grid",
                                        {std::to_string(at.x), std::to_string(at.y),
                                         std::to_string(_file.Size.x), std::to_string(_file.Size.y)}));
    }
    // The kinds of entry's Eggs, by name.
    std::vector<const ElementType*> ResolveEggs(const engine::RecordReader& entry,
                                                const std::vector<std::string>& names) const {
        // Keeps order and repeats, since a starting nest's eggs are given in slot order.
        std::vector<const ElementType*> eggs;
        for (std::size_t e = 0; e < names.size(); ++e) {
            const ElementType* kind = Find(names[e]);
            if (!kind)
                entry.Field("Eggs").Element(e).Fail("no kind is named \"" + names[e] + "\"; the kinds are " +
                                                    KindList());
            eggs.push_back(kind);
        }
        return eggs;
    }
    // An exact comparison: "a" does not find "A". Null is an expected answer, which Resolve uses
    // to detect repeats and ResolveEggs turns into an error.
    const ElementType* Find(const std::string& name) const {
        for (const ElementType* kind : _kinds)
            if (kind->Name() == name)
                return kind;
        return nullptr;
    }
    std::string KindList() const {
        std::string list;
        for (const ElementType* kind : _kinds)
            list += (list.empty() ? "" : ", ") + kind->Name();
        return list;
    }
    // Asks the GridManager's static lookup, so it is for use once Run has created the grid.
    Tile* TileAt(engine::Vector2Int at) const { return GridManager::GetTile(at.x, at.y); }
    // Times are kept as whole frames and become seconds only on output. With a step of 1/60 s, 10
    // frames print as 0.167.
    int Frame() const { return static_cast<int>(engine::Time::FrameCount()); }
    // Seconds since frames ago, to the millisecond.
    double Seconds(int frames) const { return std::round(frames * 1000.0 * _run.Delta()) / 1000.0; }
    // When an event happens: the drop, and the time since its sort task started.
    Json When() const { return {{"drop", _drop}, {"time", Seconds(Frame() - _taskStart)}}; }
    // Starts from When(), so drop and time lead the entry and the event's own fields follow in the
    // order given.
    Json Event(Json fields) const {
        Json event = When();
        for (auto& [key, value] : fields.items())
            event[key] = value;
        return event;
    }
    // Only the grid's own sort-task loop runs, no task waits and no tween moves.
    // The caller also waits for the drop's batch to end.
    bool AtRest() {
        // The count covers the routines of the whole engine, so any extra one left running holds
        // the drop open until the frame limit.
        return engine::Engine::Current().Routines().LiveCount() == 1 && !_grid->IsSorting() &&
               engine::Tweens::ActiveCount() == 0;
    }

    // Each Add returns a handle that Unlisten needs, so a new listener here also takes a field and
    // a matching Remove there.
    void Listen() {
        // The lab has no stage: completions are reported here instead.
        BoardEvents& board = BoardEvents::Current();
        _summoned = board.AllyRequested.Add([](engine::Vector3, const MinionConfig*) {});
        // Each task restarts the clock for event times, but only the first sets _firstTaskStart.
        // Tasks starting at frames 100 and 130 leave 100 there, 130 in _taskStart and 2 in _tasks.
        _started = _grid->SortTaskStarted().Add([this](Tile&) {
            _taskStart = Frame();
            if (_tasks++ == 0)
                _firstTaskStart = _taskStart;
        });
        // Lets the wait in Run finish. If several batches end during a drop, the last one gives
        // batchEndsAt.
        _ended = _grid->SortBatchEnded().Add([this] {
            _batchEnd = Frame();
            ++_batches;
        });
        // Stores names rather than pointers, so the entry stays valid whatever becomes of the
        // nests afterwards.
        _handed =
            board.EggHandedOver.Add([this](SortContainer& from, SortContainer& to, const ElementType* kind) {
                _handovers.push_back(Event(
                    {{"from", NameOf(from.Tile())}, {"to", NameOf(to.Tile())}, {"kind", kind->Name()}}));
            });
        // A completed clear is entered twice, in _clears and in _completions; the second entry
        // holds a null combo until ComboPlayed fills it.
        _cleared = board.NestCleared.Add([this](Tile& tile, SortContainer& nest, bool completed) {
            _clears.push_back(Event({{"tile", NameOf(&tile)}, {"completed", completed}}));
            if (completed) {
                std::vector<const ElementType*> kinds = nest.ElementTypes();
                _completions.push_back(Event({{"tile", NameOf(&tile)},
                                              {"kind", kinds.empty() ? "" : kinds.front()->Name()},
                                              {"combo", nullptr}}));
            }
        });
        // Searches from the newest entry back, because a tile can complete more than once in a
        // run. The null test passes over entries that already have their number.
        _combo = board.ComboPlayed.Add([this](Tile& tile, int combo) {
            // The combo number follows its tile's completion at once.
            for (auto it = _completions.rbegin(); it != _completions.rend(); ++it)
                if ((*it)["tile"] == NameOf(&tile) && (*it)["combo"].is_null()) {
                    (*it)["combo"] = combo;
                    // One number belongs to one completion; going on could fill an older open
                    // entry of the same tile.
                    break;
                }
        });
    }
    // The handles are plain ints, so one passed to the wrong signal would still compile. Keep the
    // pairs in step with Listen.
    void Unlisten() {
        BoardEvents& board = BoardEvents::Current();
        board.EggHandedOver.Remove(_handed);
        board.NestCleared.Remove(_cleared);
        board.ComboPlayed.Remove(_combo);
        board.AllyRequested.Remove(_summoned);
        _grid->SortTaskStarted().Remove(_started);
        _grid->SortBatchEnded().Remove(_ended);
    }

    // Every tile that carries a nest, row by row: its kinds slot by slot, null for an empty slot.
    Json Board() const {
        Json board = Json::array();
        for (int y = 0; y < _file.Size.y; ++y)
            for (int x = 0; x < _file.Size.x; ++x) {
                // Needs no null test, as the loops stay within the size the grid was created with.
                const Tile* tile = TileAt({x, y});
                if (tile->IsEmpty())
                    continue;
                Json slots = Json::array();
                const SortContainer* nest = tile->Slot();
                // Counts positions rather than eggs, so an index in slots is the slot's number
                // even when there are gaps.
                for (int i = 0; i < static_cast<int>(nest->ElementPositions().size()); ++i) {
                    const SortElement* egg = nest->ElementInSlot(i);
                    slots.push_back(egg ? Json(egg->Type()->Name()) : Json(nullptr));
                }
                board.push_back({{"tile", NameOf(tile)}, {"slots", std::move(slots)}});
            }
        return board;
    }

    const LabFile& _file;
    engine::HeadlessRunner _run;
    // Filled only when the file lists Kinds. The resolved lists then point to these objects, so it
    // must keep them for the whole run.
    std::vector<std::unique_ptr<ElementType>> _ownKinds;
    std::vector<const ElementType*> _kinds;
    std::vector<std::vector<const ElementType*>> _nests;
    std::vector<std::vector<std::vector<const ElementType*>>> _drops; // per drop, per cell
    // Null until Run creates the grid; Listen, Unlisten and AtRest use it untested.
    GridManager* _grid = nullptr;
    Json _handovers = Json::array(), _clears = Json::array(), _completions = Json::array();
    int _drop = -1;
    int _origin = 0;    // the frame of the current drop
    int _taskStart = 0; // the frame its (latest) sort task started
    // -1 until the drop's first sort task starts.
    int _firstTaskStart = -1;
    int _tasks = 0;     // sort tasks the drop started: one per nest placed
    int _batches = 0;   // batches of sort tasks that ended during the drop
    int _batchEnd = -1; // the frame its batch ended, the out-of-moves check
    // The listener handles, from Listen to Unlisten.
    int _handed = 0, _cleared = 0, _combo = 0, _summoned = 0, _started = 0, _ended = 0;
};

} // namespace

// A drop that does not come to rest also gives 1, but with the JSON printed as usual.
int RunBoardLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: clutchbound board-lab FILE.json\n";
    // Help is honoured wherever it stands among the words, ahead of the check on their number.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << usage << "Replays a board setup and its drops headless and prints the run as JSON\n"
                << "(the file's format is described in lab/BoardLab.h; examples in tests/lab/board_lab).\n";
            return 0;
        }
    // A leading '-' is taken for an option; a file with such a name can be given as ./-name. The
    // empty test comes first because the next one reads the first character.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << usage;
        return 2;
    }
    const std::string& path = args[0];
    std::optional<BoardContent> content;
    {
        // Holds back what loading logs and shows it only on failure. The inner scope ends this
        // capture before Lab::Run opens its own.
        engine::LogCapture quiet;
        content = BoardContent::Load();
        if (!content) {
            for (const auto& line : quiet.Lines())
                err << "board-lab: " << line.text << "\n";
            return 1;
        }
    }
    // The JSON is written only after Run returns, so an exception leaves a single line on err and
    // nothing on out.
    try {
        engine::RecordDocument document = engine::RecordDocument::LoadFile(path, path);
        // Declared before lab, and so destroyed after it, because Lab keeps a reference to it.
        const LabFile file = document.Root().As<LabFile>();
        Lab lab(file);
        lab.Resolve(document.Root(), *content);
        Json result;
        const bool rested = lab.Run(*content, result, err);
        out << LabPretty(result);
        return rested ? 0 : 1;
    } catch (const std::exception& e) {
        err << "board-lab: " << e.what() << "\n";
        return 1;
    }
}

} // namespace Clutchbound::Gameplay
