/*
 * Turns the board record into linked tiles, scales them to the screen and answers whether nests
 * fit. Start builds the tiles, fits the board and starts one long-lived routine. That routine
 * takes queued sort tasks in order, waits for nests still being placed, then has
 * ContainerGroupManager check for moves and raises the batch event. The static functions reach the
 * tiles through the singleton and see an empty grid without one. The queue and the placing count
 * together decide when a batch is over.
 */
#include "game/board/GridManager.h"

#include "core/ScreenManager.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridSorter.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"

#include <algorithm>
#include <string>

namespace Clutchbound::Gameplay {

using Brindlecap::BCScreenManager::ScreenManager;

using Brindlecap::BCHelpers::Extensions::IndexOf;
using Brindlecap::BCHelpers::Extensions::Rotate;

engine::Transform* GridManager::GridTransform() const {
    return _gridTransform ? _gridTransform : &GetTransform();
}

engine::Vector2 GridManager::TotalSize() const {
    const engine::Vector2 tile = TileSize();
    const engine::Vector2Int size = _config.Size;
    const GridConfig::Vector4& margin = _config.Margin;
    return {tile.x * size.x + _config.Padding.x * (size.x - 2) + margin.x + margin.z,
            tile.y * size.y + _config.Padding.y * (size.y - 2) + margin.y + margin.w};
}

const GridManager::Matrix<Tile*>& GridManager::Grid() {
    // Static because a reference is returned: callers without a grid still need a live matrix to
    // read.
    static const Matrix<Tile*> none;
    GridManager* grid = Instance();
    return grid ? grid->_tiles : none;
}

Tile* GridManager::GetTile(int x, int y) {
    const Matrix<Tile*>& tiles = Grid();
    // An empty grid has width and height 0, so every index is refused here.
    if (x < 0 || y < 0 || x >= tiles.Width() || y >= tiles.Height())
        return nullptr;
    return tiles(x, y);
}

engine::Vector2Int GridManager::GetIndexOfTile(const Tile* tile) {
    if (!tile)
        return {-1, -1};
    return IndexOf(Grid(), tile);
}

namespace {

enum class Misfit { None, OutOfGrid, Occupied };

// Scans row by row and stops at the first nest that doesn't fit, so only that cause is reported.
// Null cells ask for no tile: an L-shaped group may overhang the board with its empty corner.
Misfit FindMisfit(const GridManager::Matrix<SortContainer*>& nests, int tileX, int tileY) {
    for (int i = 0; i < nests.Height(); ++i)
        for (int j = 0; j < nests.Width(); ++j) {
            if (!nests(j, i))
                continue;
            Tile* tile = GridManager::GetTile(tileX + j, tileY + i);
            if (!tile)
                return Misfit::OutOfGrid;
            if (!tile->IsEmpty())
                return Misfit::Occupied;
        }
    return Misfit::None;
}

} // namespace

bool GridManager::CanPlace(const Matrix<SortContainer*>& nests, int tileX, int tileY) {
    switch (FindMisfit(nests, tileX, tileY)) {
    case Misfit::OutOfGrid:
        engine::Log::Info("Some of my block out of grid!");
        return false;
    case Misfit::Occupied:
        engine::Log::Info("Can't place my blocks because some tile isn't empty");
        return false;
    case Misfit::None:
        break;
    }
    return true;
}

bool GridManager::Fits(const Matrix<SortContainer*>& nests, int tileX, int tileY) {
    return FindMisfit(nests, tileX, tileY) == Misfit::None;
}

bool GridManager::CanPlace(const Matrix<SortContainer*>& nests) {
    const Matrix<Tile*>& tiles = Grid();
    for (int tileY = tiles.Height() - 1; tileY >= 0; --tileY)
        for (int tileX = 0; tileX < tiles.Width(); ++tileX) {
            if (!tiles(tileX, tileY)->IsEmpty())
                continue;
            // The nests as they are first, without a copy.
            if (CanPlace(nests, tileX, tileY))
                return true;
            // Each turn builds on the one before, so the loop tries the three remaining
            // orientations; a fourth turn would only give the first again.
            Matrix<SortContainer*> turned = Rotate(nests);
            for (int orientation = 1; orientation < 4; ++orientation) {
                if (CanPlace(turned, tileX, tileY))
                    return true;
                turned = Rotate(turned);
            }
        }
    return false;
}

void GridManager::EnqueueNestPlacedTile(Tile* tile) {
    if (!tile)
        return;
    // The routine is stored with its tile and awaited by SortTaskRoutine when its turn comes.
    if (GridManager* grid = Instance())
        grid->_sortTask.push_back({tile, GridSorter::SortPlaced(tile)});
}

GridManager::PlacingNest::PlacingNest() : _grid(Instance()) {
    if (GridManager* grid = _grid.Get())
        ++grid->_placing;
}

// Uses the grid remembered by the constructor, not the current Instance(), so the count goes down
// on the same grid it went up on.
GridManager::PlacingNest::~PlacingNest() {
    if (GridManager* grid = _grid.Get())
        --grid->_placing;
}

void GridManager::PlaceAll(const Matrix<SortContainer*>& nests, engine::Vector2Int anchor,
                           const std::function<void(Tile&)>& placed) {
    for (int y = 0; y < nests.Height(); ++y)
        for (int x = 0; x < nests.Width(); ++x) {
            SortContainer* nest = nests(x, y);
            // Null nests and cells outside the grid are skipped alike, and placed isn't called for
            // them.
            Tile* target = nest ? GetTile(anchor.x + x, anchor.y + y) : nullptr;
            if (!target)
                continue;
            target->Place(nest);
            if (placed)
                placed(*target);
        }
}

void GridManager::ClearGrid() {
    for (int x = 0; x < _tiles.Width(); ++x)
        for (int y = 0; y < _tiles.Height(); ++y)
            _tiles(x, y)->Clear(false);
}

void GridManager::Start() {
    BuildGrid();
    FitToScreen();
    // A window resized while the game runs fits the board again at once.
    if (ScreenManager* screen = ScreenManager::Instance()) {
        _screenManager = screen;
        // The listener holds a Ref instead of this, so a call that arrives after the grid has gone
        // does nothing.
        engine::Ref<GridManager> self(this);
        _screenListener = screen->OnScreenWorldSizeChange.Add([self](float, float) {
            if (GridManager* grid = self.Get())
                grid->FitToScreen();
        });
    }
    // Started once: this single routine is what keeps sort tasks from overlapping.
    StartRoutine(SortTaskRoutine());
}

void GridManager::OnDestroy() {
    if (ScreenManager* screen = _screenManager.Get())
        screen->OnScreenWorldSizeChange.Remove(_screenListener);
}

void GridManager::BuildGrid() {
    const engine::Vector2Int size = _config.Size;
    const engine::Vector2 tileSize = TileSize();
    const engine::Vector2 padding = _config.Padding;
    const GridConfig::Vector4& margin = _config.Margin;
    // 1.
    _tiles = Matrix<Tile*>(size.x, size.y);
    // 2. Row 0 is the top row.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            engine::GameObject* copy = _config.Tile.Template.Instantiate(GridTransform());
            Tile* tile = copy ? copy->GetComponent<Tile>() : nullptr;
            if (!tile) {
                engine::Log::Error("The tile template builds no Tile; the grid stays unbuilt");
                // Dropping the whole matrix makes Grid() read as 0 x 0, so no lookup meets the
                // null cells of a half-filled grid.
                _tiles = Matrix<Tile*>();
                return;
            }
            // Centres the tiles on the parent's origin. With 5 columns, tile width 1, padding 0.1
            // and no margin, column 0 sits at (0 - 2) * 1.1 = -2.2 and column 4 at 2.2. The y
            // index is flipped so that row 0 comes out highest.
            copy->GetTransform().SetLocalPosition(
                {(x - (size.x - 1) * 0.5f - (margin.x - margin.z) * 0.5f) * (tileSize.x + padding.x),
                 ((size.y - 1 - y) - (size.y - 1) * 0.5f - (margin.y - margin.w) * 0.5f) *
                     (tileSize.y + padding.y),
                 0});
            copy->SetName(engine::Format("Tile ({0}, {1})", {std::to_string(x), std::to_string(y)}));
            _tiles(x, y) = tile;
            const std::string& background = (x + y) % 2 == 0 ? _config.EvenTileBG : _config.OddTileBG;
            if (tile->SpriteRenderer() && !background.empty())
                tile->SpriteRenderer()->SetSprite(background);
            // Tile size plus padding is the distance between tile centres, so neighbouring
            // colliders meet without a gap.
            if (tile->BoxCollider2D())
                tile->BoxCollider2D()->SetSize(tileSize + padding);
            // Tiles are built in rising x and y, so the neighbour at x - 1 or y - 1 already exists
            // and both directions are linked in one pass.
            if (x > 0) {
                tile->Left = _tiles(x - 1, y);
                _tiles(x - 1, y)->Right = tile;
            }
            if (y > 0) {
                tile->Down = _tiles(x, y - 1);
                _tiles(x, y - 1)->Up = tile;
            }
        }
    // 3.
    if (gridSpriteRenderer)
        gridSpriteRenderer->SetSize(TotalSize());
}

void GridManager::FitToScreen() {
    // A run without a camera (the board lab, tests) keeps the board as authored.
    const float width = ScreenManager::WorldWidth(), height = ScreenManager::WorldHeight();
    if (width <= 0 || height <= 0)
        return;
    const engine::Vector2 total = TotalSize();
    // A 10 x 12 board on a 9 x 16 screen with ratios 1 and 0.5 gives 10 / 1 / 9 = 1.11 and 12 /
    // 0.5 / 16 = 1.5. The larger wins, so s is 0.67 and the board is 8 high, half the screen.
    const engine::Vector2 fit = _config.ScreenFitRatio;
    // 2. The tighter axis fills its fraction of the screen.
    const float s = 1 / std::max(total.x / fit.x / width, total.y / fit.y / height);
    GridTransform()->SetLocalScale({s, s, 1});
    // 3. The pivot point of the board sits on the screen point.
    const engine::Vector3 scale = GridTransform()->LocalScale();
    const engine::Vector2 pivot = _config.ScreenPivot;
    // The offset moves the board's centre away from the screen point. Pivot 0.5 gives 0; pivot.x 0
    // with total width 10 and scale 0.5 gives +2.5, half the scaled width, which puts the left
    // edge on the point.
    GridTransform()->SetPosition(ScreenManager::GetScreenWorldPosition(
        _config.ScreenPositionRatio, scale.x * -total.x * (pivot.x - 0.5f),
        scale.y * -total.y * (pivot.y - 0.5f)));
}

engine::Routine GridManager::SortTaskRoutine() {
    for (;;) {
        if (!_sortTask.empty()) {
            // Tasks queued meanwhile run in the same batch.
            _sorting = true;
            do {
                while (!_sortTask.empty()) {
                    // Taken out of the queue before the await, because new tasks may be queued
                    // while this one runs. The sorting flag keeps IsSorting() true even when that
                    // leaves the queue empty.
                    SortTask task = std::move(_sortTask.front());
                    _sortTask.pop_front();
                    _sortTaskStarted.Invoke(*task.tile);
                    co_await task.routine;
                }
                // A nest still growing onto its tile has taken the tile but
                // not yet queued its task: the batch waits for that task.
                while (_placing > 0 && _sortTask.empty())
                    co_await engine::NextFrame{};
            } while (!_sortTask.empty());
            // Cleared before the check, so IsSorting() can turn false a frame before
            // SortBatchEnded is raised. A task queued during that frame waits for the next batch.
            _sorting = false;
            co_await engine::NextFrame{};
            if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
                groups->CheckPlace();
            // Raised even when there is no ContainerGroupManager to do the check.
            _sortBatchEnded.Invoke();
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

} // namespace Clutchbound::Gameplay
