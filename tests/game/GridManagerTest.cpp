/*
 * Exercises the tile grid from its layout and neighbour links to placing, spawning and clearing
 * nests. Each test builds a small grid, fills tiles through the fixture's helpers and then reads
 * the tiles, the log or the recorded summons and clears. A tile's occupancy changes at once, while
 * growing, sorting and shrinking take further frames, so the timed tests step the engine and
 * compare frame counts. Where a test compares the whole log, it relies on nothing else having
 * written a line.
 */
#include "BoardFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace board_test {
namespace {

using Strings = std::vector<std::string>;
using Nests = GridManager::Matrix<SortContainer*>;
using engine::Vector2Int;

using TheGrid = BoardFixture;

TEST_F(TheGrid, TilesAreNamedAndLinkedByIndexWithRowZeroOnTop) {
    Build(5, 6);
    Tile* origin = TileAt(0, 0);
    EXPECT_EQ(origin->GetGameObject().Name(), "Tile (0, 0)");
    EXPECT_EQ(TileAt(3, 4)->GetGameObject().Name(), "Tile (3, 4)");
    EXPECT_EQ(origin->Down, nullptr);
    EXPECT_EQ(origin->Left, nullptr);
    // Up leads to the larger y index. Since row 0 is drawn at the top, the tile that Up names
    // appears lower on the screen.
    EXPECT_EQ(origin->Up, TileAt(0, 1));
    EXPECT_EQ(origin->Right, TileAt(1, 0));
    EXPECT_EQ(TileAt(0, 1)->Down, origin);
    EXPECT_EQ(TileAt(4, 5)->Up, nullptr);
    EXPECT_EQ(TileAt(4, 5)->Right, nullptr);
    // Row 0 is drawn at the top, column 0 at the left.
    EXPECT_GT(origin->GetTransform().Position().y, TileAt(0, 1)->GetTransform().Position().y);
    EXPECT_LT(origin->GetTransform().Position().x, TileAt(1, 0)->GetTransform().Position().x);
    EXPECT_EQ(GridManager::GetIndexOfTile(TileAt(3, 4)), (Vector2Int{3, 4}));
}

TEST_F(TheGrid, LookupsOutsideTheGridAnswerNone) {
    Build(2, 3);
    // Valid indices here are x 0 to 1 and y 0 to 2, so each case steps just past one of the four
    // sides.
    for (Vector2Int outside : {Vector2Int{-1, 0}, Vector2Int{0, -1}, Vector2Int{2, 0}, Vector2Int{0, 3}})
        EXPECT_EQ(GridManager::GetTile(outside.x, outside.y), nullptr) << outside.x << "," << outside.y;
    // Made from the same template but never part of the grid, so it gets the same (-1, -1) answer
    // as a null tile.
    Tile* foreign = content.Grid().Tile.Template.Instantiate<Tile>();
    EXPECT_EQ(GridManager::GetIndexOfTile(foreign), (Vector2Int{-1, -1}));
    EXPECT_EQ(GridManager::GetIndexOfTile(nullptr), (Vector2Int{-1, -1}));
}

TEST_F(TheGrid, LayoutStepsByTileSizeAndPaddingAndShiftsByTheMarginDifference) {
    GridConfig config = content.Grid();
    config.Size = {3, 2};
    config.Padding = {0.2f, 0};
    config.Margin = {0.5f, 0, 0.1f, 0.4f};
    grid = BoardContent::CreateGrid(config);
    run.Step();
    ASSERT_EQ(grid->TileSize(), (engine::Vector2{1, 1})); // the 100-pixel tile art
    // The step is tile plus padding, 1.2. Column 0 lies 1 step left of the middle of three
    // columns, and half the margin difference, (0.1 - 0.5) / 2 = -0.2, is added before
    // multiplying: -1.2 * 1.2 = -1.44. The margin shift is therefore scaled by the step too.
    EXPECT_FLOAT_EQ(TileAt(0, 0)->GetTransform().LocalPosition().x, (0 - 1 - 0.2f) * 1.2f);
    EXPECT_FLOAT_EQ(TileAt(2, 0)->GetTransform().LocalPosition().x, (2 - 1 - 0.2f) * 1.2f);
    // Rows count downwards: row 0 of two sits half a step above the middle, and the vertical
    // margins add (0.4 - 0) / 2 = 0.2, giving 0.7. Row 1 comes to -0.3.
    EXPECT_FLOAT_EQ(TileAt(0, 0)->GetTransform().LocalPosition().y, (1 - 0.5f + 0.2f) * 1.0f);
    EXPECT_FLOAT_EQ(TileAt(0, 1)->GetTransform().LocalPosition().y, (0 - 0.5f + 0.2f) * 1.0f);
    // The padding counts Size - 2 times.
    EXPECT_FLOAT_EQ(grid->TotalSize().x, 3 + 0.2f + 0.5f + 0.1f);
    // Three columns count the padding once, so the width is 3.8; two rows count it zero times, so
    // the height is 2.4. Both margins of an axis are part of its total.
    EXPECT_FLOAT_EQ(grid->TotalSize().y, 2 + 0 + 0.4f);
    // Colliders touch without gaps; the backgrounds alternate like a checkerboard.
    EXPECT_EQ(TileAt(1, 1)->BoxCollider2D()->Size(), (engine::Vector2{1.2f, 1}));
    // The parity of x + y picks the background: 0 and 2 are even, 1 is odd.
    EXPECT_EQ(TileAt(0, 0)->SpriteRenderer()->Sprite()->Name(), config.EvenTileBG);
    EXPECT_EQ(TileAt(1, 0)->SpriteRenderer()->Sprite()->Name(), config.OddTileBG);
    EXPECT_EQ(TileAt(1, 1)->SpriteRenderer()->Sprite()->Name(), config.EvenTileBG);
    EXPECT_EQ(TileAt(1, 1)->GetGameObject().Layer(), engine::LayerMask::NameToLayer("Tile"));
}

TEST_F(TheGrid, FitsTheTighterAxisToItsShareOfTheScreenAndPinsThePivotOnTheScreenPoint) {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(8);
    // An orthographic size of 8 makes the view 16 units high, so the board may take up to 0.4 * 16
    // = 6.4 of them.
    const engine::Vector2 world = camera->WorldRect().Size();
    GridConfig config = content.Grid();
    config.ScreenFitRatio = {0.9f, 0.4f};
    config.ScreenPositionRatio = {0.5f, 0.3f};
    config.ScreenPivot = {0.5f, 1.0f}; // the board's top edge
    grid = BoardContent::CreateGrid(config);
    run.Step();
    const engine::Vector2 total = grid->TotalSize();
    const float s = grid->GridTransform()->LocalScale().x;
    EXPECT_EQ(grid->GridTransform()->LocalScale(), (engine::Vector3{s, s, 1}));
    EXPECT_LE(total.x * s, 0.9f * world.x * 1.0001f);
    EXPECT_LE(total.y * s, 0.4f * world.y * 1.0001f);
    // At least one axis must fill its share exactly; the two upper bounds alone would also accept
    // a board scaled far too small.
    EXPECT_TRUE(std::abs(total.x * s - 0.9f * world.x) < 1e-4f ||
                std::abs(total.y * s - 0.4f * world.y) < 1e-4f);
    const engine::Vector3 centre = grid->GridTransform()->Position();
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    // With the pivot on the top edge, the centre plus half the scaled height must land on the
    // screen point: (0.3 - 0.5) * 16 = -3.2.
    EXPECT_NEAR(centre.y + total.y * s * 0.5f, (0.3f - 0.5f) * world.y, 1e-4f);
}

TEST_F(TheGrid, NeighbourSetsGoUpDownLeftRightAndShareOneEmptyEntryForTheBorder) {
    Build(1, 3);
    Tile* middle = TileAt(0, 1);
    // Left and right are both missing in a single column, yet they add one nullptr between them.
    // Code walking this list has to expect that null entry, whereas NeighboursHasItem leaves it
    // out.
    EXPECT_EQ(middle->Neighbours(), (std::vector<Tile*>{TileAt(0, 2), TileAt(0, 0), nullptr}));
    EXPECT_EQ(TileAt(0, 0)->Neighbours(), (std::vector<Tile*>{TileAt(0, 1), nullptr}));
    EXPECT_TRUE(middle->NeighboursHasItem().empty());
    Put(0, 0, {&A});
    EXPECT_EQ(middle->NeighboursHasItem(), (std::vector<Tile*>{TileAt(0, 0)}));
}

TEST_F(TheGrid, NeighboursHasKeepsTheirOrderAndSkipsTilesWithoutTheKinds) {
    Build(3, 3);
    Tile* centre = TileAt(1, 1);
    Put(1, 2, {&B});     // Up
    Put(1, 0, {&A, &C}); // Down
    Put(0, 1, {&C});     // Left
    Put(2, 1, {&A});     // Right
    EXPECT_EQ(centre->NeighboursHas({&A}), (std::vector<Tile*>{TileAt(1, 0), TileAt(2, 1)}));
    // Holding one of the asked kinds is enough: (1, 2) has only B and (0, 1) only C. The tile at
    // (1, 0) matches through its C.
    EXPECT_EQ(centre->NeighboursHas({&B, &C}),
              (std::vector<Tile*>{TileAt(1, 2), TileAt(1, 0), TileAt(0, 1)}));
    EXPECT_TRUE(centre->NeighboursHas({&D}).empty());
}

TEST_F(TheGrid, CanPlaceAtAnAnchorSaysWhichRuleFailed) {
    Build(3, 2);
    Put(1, 1, {&A});
    SortContainer* nest = FreshNest({&B}, false);
    // The same nest stands in both cells, because only the shape of the block matters here.
    Nests pair(2, 1); // two nests side by side
    pair(0, 0) = nest;
    pair(1, 0) = nest;
    // The pair covers the anchor and the cell to its right. From (2, 0) the second cell falls on
    // column 3, from (-1, 0) the first is already outside, and from (0, 1) the second hits the
    // occupied (1, 1).
    struct Case {
        Vector2Int anchor;
        bool fits;
        Strings lines;
    } cases[] = {
        {{0, 0}, true, {}},
        {{2, 0}, false, {"Some of my block out of grid!"}},
        {{-1, 0}, false, {"Some of my block out of grid!"}},
        {{0, 1}, false, {"Can't place my blocks because some tile isn't empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y));
        // Without this the lines of earlier cases would still be in the log when it is compared.
        log.Clear();
        EXPECT_EQ(GridManager::CanPlace(pair, c.anchor.x, c.anchor.y), c.fits);
        EXPECT_EQ(log.Texts(), c.lines);
    }
}

TEST_F(TheGrid, CanPlaceAnywhereTriesEveryEmptyAnchorInFourOrientations) {
    Build(2, 2);
    SortContainer* nest = FreshNest({&B}, false);
    Nests single(1, 1);
    single(0, 0) = nest;
    Nests pair(2, 1);
    pair(0, 0) = nest;
    pair(1, 0) = nest;
    // Only the left column is free: the pair fits standing up.
    Put(1, 0, {&A});
    Put(1, 1, {&A});
    log.Clear();
    EXPECT_TRUE(GridManager::CanPlace(pair));
    // The bottom row's anchor (0, 1) is tried first and fails in every
    // orientation, each try with its line; (0, 0) then fits standing up.
    const std::string occupied = "Can't place my blocks because some tile isn't empty";
    // Lying down, the pair hits the occupied right column; standing up from (0, 1) it reaches row
    // 2, which is outside. A half turn gives the same shape again, so the four tries there
    // alternate between the two lines. The fifth line is the lying try at (0, 0), and the standing
    // try after it succeeds silently.
    const std::string outside = "Some of my block out of grid!";
    EXPECT_EQ(log.Texts(), (Strings{occupied, outside, occupied, outside, occupied}));
    EXPECT_TRUE(GridManager::CanPlace(single));
    Put(0, 0, {&A});
    Put(0, 1, {&A});
    log.Clear();
    EXPECT_FALSE(GridManager::CanPlace(single));
    EXPECT_TRUE(log.Texts().empty()); // no empty anchor, so nothing was tried
    // The anchor itself must be empty even when cell [0, 0] holds no nest: the
    // anti-diagonal pair would fit on (1, 0) and (0, 1) from the occupied (0, 0).
    TileAt(1, 0)->Clear(false);
    TileAt(0, 1)->Clear(false);
    // Cell [0, 0] stays without a nest, so the anchored check ignores the tile under it. The
    // search skips the occupied (0, 0), and from the free anchors (1, 0) and (0, 1) every
    // orientation leaves the grid or hits a nest.
    Nests antiDiagonal(2, 2);
    antiDiagonal(1, 0) = nest;
    antiDiagonal(0, 1) = nest;
    EXPECT_TRUE(GridManager::CanPlace(antiDiagonal, 0, 0));
    EXPECT_FALSE(GridManager::CanPlace(antiDiagonal));
}

TEST_F(TheGrid, PlaceOccupiesTheTileAtOnceGrowsTheNestThenQueuesItsTask) {
    Build(2, 1);
    SortContainer* nest = FreshNest({&A}, false);
    // Starts below full size so that the growth to scale 1 can be seen.
    nest->GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    engine::RoutineHandle placing = Place(0, 0, nest);
    EXPECT_TRUE(placing.IsRunning());
    EXPECT_EQ(TileAt(0, 0)->Slot(), nest);
    EXPECT_EQ(nest->GetTransform().Position(), TileAt(0, 0)->GetTransform().Position());
    EXPECT_EQ(nest->SortingLayer(), SortingLayers::Nest);
    // The tile is taken already, but the sort task is queued only when the nest has finished
    // growing.
    EXPECT_FALSE(grid->IsSorting());
    // An occupied tile takes nothing.
    EXPECT_FALSE(TileAt(0, 0)->Place(FreshNest({&B}, false)).IsRunning());
    run.Until([&placing] { return !placing.IsRunning(); });
    EXPECT_EQ(Since(), 19);
    EXPECT_EQ(nest->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_TRUE(grid->IsSorting());
    run.Until([this] { return batchEnds == 1; });
    // The batch ends two frames after the growth finished at frame 19.
    EXPECT_EQ(Since(), 21);
}

TEST_F(TheGrid, SpawnPutsATemplateSizedNestOnAnEmptyTileWithoutASortTask) {
    Build(2, 1);
    Put(1, 0, {&A});
    EXPECT_TRUE(TileAt(0, 0)->Spawn({&A, &A, &A}));
    EXPECT_FALSE(TileAt(0, 0)->Spawn({&B}));
    // Three kinds still give four slots: the nest's size comes from the template, not from the
    // number of eggs.
    EXPECT_EQ(Slots(0, 0), (Strings{"A", "A", "A", "-"}));
    // Well past the 21 frames a placed nest needs to finish its batch, so a queued task would have
    // shown up by now.
    run.Frames(60);
    EXPECT_EQ(batchEnds, 0);
    EXPECT_TRUE(handovers.empty());
    EXPECT_EQ(TileAt(0, 0)->Slot()->Size(), content.Nest().Size);
}

TEST_F(TheGrid, ClearEmptiesTheTileAtOnceAndTheNestShrinksAwayWithItsEggs) {
    Build(2, 1);
    Put(0, 0, {&A, &A, &A, &A});
    Put(1, 0, {&A, &B});
    // These references are taken before clearing, because the tile gives up its slot at once. Each
    // turns false when its object is destroyed.
    engine::Ref<SortContainer> completed(TileAt(0, 0)->Slot());
    engine::Ref<SortElement> egg(completed->Elements()[0]);
    engine::Ref<SortContainer> other(TileAt(1, 0)->Slot());
    _origin = Frame();
    TileAt(0, 0)->Clear(true);
    TileAt(1, 0)->Clear(false);
    TileAt(1, 0)->Clear(false); // nothing left to clear
    EXPECT_TRUE(TileAt(0, 0)->IsEmpty());
    EXPECT_TRUE(TileAt(1, 0)->IsEmpty());
    // Only Clear(true) asks for an ally; Clear(false) empties the tile without one.
    ASSERT_EQ(summons.size(), 1u);
    EXPECT_EQ(summons[0].at, TileAt(0, 0)->GetTransform().Position());
    // A tile whose nest is still shrinking takes a new one.
    EXPECT_TRUE(TileAt(1, 0)->Spawn({&C}));
    run.Until([&completed] { return !completed; });
    EXPECT_EQ(Since(), 18);
    EXPECT_FALSE(egg);
    EXPECT_FALSE(other);
    // The old nest's destruction must not empty the slot, which by now belongs to the new nest.
    EXPECT_EQ(Slots(1, 0), (Strings{"C", "-", "-", "-"}));
}

TEST_F(TheGrid, WithoutAStageACompletedNestSaysSoOnceAndTheBoardGoesOn) {
    // With no listener left, an ally request has nobody to answer it and the board falls back to
    // its log line. Two completed nests still write that line once.
    BoardEvents::Current().AllyRequested.Clear();
    Build(2, 1);
    Put(0, 0, {&A, &A, &A, &A});
    Put(1, 0, {&B, &B, &B, &B});
    TileAt(0, 0)->Clear(true);
    TileAt(1, 0)->Clear(true);
    EXPECT_EQ(log.Texts(), (Strings{"No stage to summon an ally on; the board carries on without it"}));
    EXPECT_TRUE(TileAt(0, 0)->IsEmpty());
    EXPECT_TRUE(TileAt(1, 0)->IsEmpty());
}

TEST_F(TheGrid, ClearGridSummonsNothingAndEmptiesEveryTile) {
    Build(3, 2);
    Put(0, 0, {&A, &A, &A, &A});
    Put(2, 1, {&B});
    _origin = Frame();
    grid->ClearGrid();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(TileAt(x, y)->IsEmpty());
    EXPECT_TRUE(summons.empty());
    // Only the two tiles that held a nest report a clear, both in the very frame of the call. The
    // full nest counts as drained too, so it brings no ally.
    EXPECT_EQ(clears, (Strings{"Tile (0, 0) drained @0", "Tile (2, 1) drained @0"}));
}

TEST_F(TheGrid, HighlightShowsTheTileSparkleUntilTurnedOff) {
    Build(1, 1);
    engine::ParticleSystem* sparkle = TileAt(0, 0)->HighlightEffect;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->GetGameObject().ActiveSelf());
    TileAt(0, 0)->Highlight(true);
    EXPECT_TRUE(sparkle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(sparkle->IsEmitting());
    TileAt(0, 0)->Highlight(false);
    EXPECT_FALSE(sparkle->GetGameObject().ActiveSelf());
    // Turning the highlight off stops the emission as well as hiding the object.
    EXPECT_FALSE(sparkle->IsEmitting());
}

} // namespace
} // namespace board_test
