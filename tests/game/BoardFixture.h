#pragma once
// A headless board for tests: the game's own templates, a grid of any size,
// test kinds A to D, and a record of every egg hand-over, clear, combo and
// summon with the frame it happened in, counted from the last drop.
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardEvents.h"
#include "game/board/ElementType.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/SortElement.h"
#include "game/board/Tile.h"
#include "scenes/BoardContent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace board_test {

using namespace Clutchbound::Gameplay;

struct BoardFixture : ::testing::Test {
    engine::HeadlessRunner run{1};
    engine::LogCapture log;
    BoardContent content = LoadContent();
    ElementType A{"A"}, B{"B"}, C{"C"}, D{"D"};
    GridManager* grid = nullptr;

    // "Tile (1, 0) > Tile (0, 0) A @20": donor > receiver, kind, frame.
    std::vector<std::string> handovers;
    // "Tile (1, 0) drained @30" or "Tile (0, 0) completed @48".
    std::vector<std::string> clears;
    // "Tile (0, 0) combo 0 @48".
    std::vector<std::string> combos;
    struct Summon {
        engine::Vector3 at;
        const MinionConfig* minion;
        int frame;
    };
    std::vector<Summon> summons;
    int batchEnds = 0;

    BoardFixture() {
        // The fixture's engine takes these listeners with it.
        BoardEvents& board = BoardEvents::Current();
        board.EggHandedOver.Add([this](SortContainer& from, SortContainer& to, const ElementType* kind) {
            handovers.push_back(NameOf(from.Tile()) + " > " + NameOf(to.Tile()) + " " + kind->Name() + At());
        });
        board.NestCleared.Add([this](Tile& tile, SortContainer&, bool completed) {
            clears.push_back(NameOf(&tile) + (completed ? " completed" : " drained") + At());
        });
        board.ComboPlayed.Add([this](Tile& tile, int combo) {
            combos.push_back(NameOf(&tile) + " combo " + std::to_string(combo) + At());
        });
        board.AllyRequested.Add([this](engine::Vector3 at, const MinionConfig* minion) {
            summons.push_back({at, minion, Since()});
        });
    }

    static BoardContent LoadContent() {
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        auto content = BoardContent::Load();
        EXPECT_TRUE(content.has_value());
        return std::move(*content);
    }

    // A grid of width x height tiles, built by stepping its first frame.
    void Build(int width, int height) {
        GridConfig config = content.Grid();
        config.Size = {width, height};
        grid = BoardContent::CreateGrid(config);
        grid->SortBatchEnded().Add([this] { ++batchEnds; });
        run.Step();
    }
    Tile* TileAt(int x, int y) { return GridManager::GetTile(x, y); }
    // A nest already on a tile, its eggs in exactly this slot order.
    void Put(int x, int y, std::vector<const ElementType*> eggs) {
        ASSERT_TRUE(TileAt(x, y)->SpawnAsGiven(eggs));
    }
    // A fresh nest as a container group makes it (a kept one when the pool
    // has one), placed on a tile.
    engine::RoutineHandle Drop(int x, int y, std::vector<const ElementType*> eggs) {
        return Place(x, y, FreshNest(eggs, false));
    }
    // The same with the eggs in exactly the given slot order.
    engine::RoutineHandle DropAsGiven(int x, int y, std::vector<const ElementType*> eggs) {
        return Place(x, y, FreshNest(eggs, true));
    }
    SortContainer* FreshNest(const std::vector<const ElementType*>& eggs, bool asGiven) {
        SortContainer* nest = SortContainer::Make(content.Nest().Template);
        nest->SetSortingLayer(SortingLayers::ActiveNest);
        if (asGiven)
            nest->SpawnAsGiven(eggs);
        else
            nest->Spawn(eggs);
        return nest;
    }
    engine::RoutineHandle Place(int x, int y, SortContainer* nest) {
        _origin = Frame();
        return TileAt(x, y)->Place(nest);
    }
    // The kinds of a tile's nest slot by slot ("-" for an empty slot); {} without a nest.
    std::vector<std::string> Slots(int x, int y) {
        SortContainer* nest = TileAt(x, y)->Slot();
        return nest ? SlotsOf(*nest) : std::vector<std::string>{};
    }
    static std::vector<std::string> SlotsOf(const SortContainer& nest) {
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(nest.ElementPositions().size()); ++i) {
            SortElement* egg = nest.ElementInSlot(i);
            out.push_back(egg ? egg->Type()->Name() : "-");
        }
        return out;
    }
    // Steps until the board is at rest: no routine but the grid's own sort-task
    // loop, no sort task waiting and no tween moving.
    void Settle(int maxFrames = 2000) {
        ASSERT_TRUE(run.Until(
            [this] {
                return run.GetEngine().Routines().LiveCount() == 1 && !grid->IsSorting() &&
                       engine::Tweens::ActiveCount() == 0;
            },
            maxFrames));
    }
    int Frame() const { return static_cast<int>(engine::Time::FrameCount()); }
    // Frames since the last drop.
    int Since() const { return Frame() - _origin; }
    std::string At() const { return " @" + std::to_string(Since()); }
    static std::string NameOf(const Tile* tile) { return tile ? tile->GetGameObject().Name() : "(no tile)"; }

    // The frame Since() counts from.
    int _origin = 0;
};

} // namespace board_test
