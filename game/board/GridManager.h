#pragma once
// The board: builds the grid of tiles from its record when the scene starts,
// fits it to the screen, answers placement questions and runs the sort tasks
// of placed nests strictly one after another.
#include "core/MatrixExtensions.h"
#include "core/ScreenManager.h"
#include "core/Singleton.h"
#include "core/VectorQueue.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "game/board/GridConfig.h"

#include <functional>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class SortContainer;
class Tile;

class GridManager : public Brindlecap::BCHelpers::Base::Singleton<GridManager> {
public:
    template <typename T> using Matrix = Brindlecap::BCHelpers::Extensions::Matrix<T>;

    const GridConfig& Config() const { return _config; }
    void SetConfig(GridConfig config) { _config = std::move(config); }
    // The parent of every tile; the manager's own transform when none is set.
    engine::Transform* GridTransform() const;
    void SetGridTransform(engine::Transform* transform) { _gridTransform = transform; }
    // The board background, drawn sliced at TotalSize.
    void SetGridSpriteRenderer(engine::SpriteRenderer* renderer) { gridSpriteRenderer = renderer; }

    // The world size of the tile template's sprite.
    engine::Vector2 TileSize() const { return _config.Tile.Size; }
    // The background's size; the padding counts Size - 2 times.
    engine::Vector2 TotalSize() const;

    // The singleton's tiles, indexed [x, y]; empty without a grid.
    static const Matrix<Tile*>& Grid();
    // Null outside the grid.
    static Tile* GetTile(int x, int y);
    // (-1, -1) for a tile that is not in the grid.
    static engine::Vector2Int GetIndexOfTile(const Tile* tile);
    // Whether the nest in cell [j, i] of nests fits onto tile (tileX + j, tileY + i), for every nest.
    static bool CanPlace(const Matrix<SortContainer*>& nests, int tileX, int tileY);
    // The same question asked without a log line, as a drag asks it every move.
    static bool Fits(const Matrix<SortContainer*>& nests, int tileX, int tileY);
    // Whether nests fit anywhere, in any of four orientations.
    static bool CanPlace(const Matrix<SortContainer*>& nests);
    // Queues the sort task of a tile that has just received a nest.
    static void EnqueueNestPlacedTile(Tile* tile);
    // One move of a group of nests (checked with CanPlace first): each nest of
    // nests, row by row and within a row column by column, is placed on tile
    // (anchor.x + x, anchor.y + y), which queues its sort task; the tasks then
    // run back to back and the batch ends with one out-of-moves check.
    // placed is called with each receiving tile.
    static void PlaceAll(const Matrix<SortContainer*>& nests, engine::Vector2Int anchor,
                         const std::function<void(Tile&)>& placed = {});

    // Clears every tile without completion: nothing is summoned.
    void ClearGrid();

    // Raised once after each batch of sort tasks, right after the batch's
    // out-of-moves check, a frame after the last task ended. For tools and
    // tests; never while a task runs.
    engine::Event<>& SortBatchEnded() { return _sortBatchEnded; }
    // Raised as each sort task is taken from the queue, with its placed tile.
    // For tools and tests.
    engine::Event<Tile&>& SortTaskStarted() { return _sortTaskStarted; }
    // A sort task is running or waiting.
    bool IsSorting() const { return _sorting || !_sortTask.empty(); }
    // Nests still growing onto their tiles: each has taken its tile but
    // queues its sort task only when its tween ends.
    int PlacingCount() const { return _placing; }

    // Held by a tile's placing routine from its start until the nest's sort
    // task is queued (or the routine is stopped): the batch running meanwhile
    // waits for that task before it checks for moves, so a grid that reads
    // full only because a nest is still growing is no false "out of moves".
    class PlacingNest {
    public:
        PlacingNest();
        ~PlacingNest();
        PlacingNest(const PlacingNest&) = delete;
        PlacingNest& operator=(const PlacingNest&) = delete;

    private:
        engine::Ref<GridManager> _grid;
    };

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BuildGrid();
    void FitToScreen();
    engine::Routine SortTaskRoutine();

    GridConfig _config;
    engine::Transform* _gridTransform = nullptr;
    engine::SpriteRenderer* gridSpriteRenderer = nullptr;
    Matrix<Tile*> _tiles;
    struct SortTask {
        Tile* tile;
        engine::Routine routine;
    };
    Brindlecap::BCHelpers::VectorQueue<SortTask> _sortTask;
    bool _sorting = false;
    int _placing = 0; // PlacingNest guards alive
    engine::Event<> _sortBatchEnded;
    engine::Event<Tile&> _sortTaskStarted;
    engine::Ref<Brindlecap::BCScreenManager::ScreenManager> _screenManager;
    engine::Event<float, float>::Id _screenListener = 0;
};

} // namespace Clutchbound::Gameplay
