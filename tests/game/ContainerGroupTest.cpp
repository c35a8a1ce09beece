// Dragging container groups onto the grid: placement checks and their log
// lines, the refresh cooldown, pressing, grab points and locking.
#include "game/board/ContainerGroup.h"

#include "GameSceneFixture.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/CooldownBar.h"
#include "game/board/Tile.h"

namespace {

using Clutchbound::Gameplay::SortContainer;

// Splits a drag into separate calls so that a test can look at the board while the pointer is
// still down. The order matters: TakeUp measures where the group sits relative to the pointer,
// Hover relies on that measure and records the last pointer point, and LetGo releases at that
// recorded point.
class ContainerGroupTest : public testsupport::GameSceneFixture {
protected:
    // Takes group i up and holds it (pointer down and a first move); Hover
    // then moves it so that its pointer nest hangs over a world point.
    void TakeUp(int i) {
        _held = i;
        _press = PressPoint(i);
        events.PointerDown(engine::EventSystem::kMousePointer, _press);
        // The 40 pixel move carries the pointer past the drag threshold; a press alone would only
        // select the group.
        events.PointerMove(engine::EventSystem::kMousePointer, _press + engine::Vector2{0, 40});
        run.Step();
        // Measured after the step, once the group has reacted to the move: the group's position
        // less the world point under the pointer. Hover subtracts it again to find the pointer
        // point that puts the group where it is wanted.
        _hang = Group(i).GetTransform().Position() - WorldOf(_press + engine::Vector2{0, 40});
    }
    void Hover(engine::Vector3 to) {
        // With the group 0.5 above the pointer, asking for y = 2 sends the pointer to y = 1.5.
        // This holds as long as the offset stays the same through the drag.
        _at = ScreenOf(to - _hang);
        events.PointerMove(engine::EventSystem::kMousePointer, _at);
        run.Step();
    }
    void LetGo() {
        events.PointerUp(engine::EventSystem::kMousePointer, _at);
        run.Step();
    }
    // The tiles lit as a drop target, by name.
    std::vector<std::string> LitTiles() {
        // A tile is listed when it both counts itself as aimed at and has its glow object active
        // in the hierarchy, so a flag without a visible glow reads as unlit. Names come out by x
        // first, then by y.
        std::vector<std::string> lit;
        for (int x = 0; x < content.Grid.Size.x; ++x)
            for (int y = 0; y < content.Grid.Size.y; ++y)
                if (TileAt(x, y).IsAimed() && TileAt(x, y).AimGlow->GetGameObject().ActiveInHierarchy())
                    lit.push_back(TileAt(x, y).GetGameObject().Name());
        return lit;
    }
    // Clip names in the order they were played since the last ClearPlayed, which a test calls
    // first if it wants the sounds of one drag alone.
    std::vector<std::string> Sounds() {
        std::vector<std::string> sounds;
        for (const auto& play : engine::SoundManager::Played())
            sounds.push_back(play.clip);
        return sounds;
    }

private:
    int _held = 0;
    engine::Vector2 _press, _at;
    engine::Vector3 _hang;
};

using Names = std::vector<std::string>;

// While a group is dragged the tile it would land on is lit, and only when
// the drop would be taken: not over an occupied tile, not beside the forced
// tile, not off the grid. Letting go puts the light out.
TEST_F(ContainerGroupTest, TheTileADropWouldLandOnLightsUpWhileDragging) {
    Start(3, 1);
    DragToTile(1, 2, 0); // (2, 0) taken
    // Drops the lines of the setup drag; otherwise the check below that aiming logs nothing would
    // fail on them.
    log.Clear();
    TakeUp(0);
    Hover(TileAt(1, 0).GetTransform().Position());
    EXPECT_EQ(LitTiles(), Names{"Tile (1, 0)"});
    EXPECT_EQ(Group(0).AimedTile(), &TileAt(1, 0));
    Hover(TileAt(0, 0).GetTransform().Position());
    EXPECT_EQ(LitTiles(), Names{"Tile (0, 0)"});
    // The occupied tile: the light on (0, 0) must go out and no other may come on.
    Hover(TileAt(2, 0).GetTransform().Position());
    EXPECT_EQ(LitTiles(), Names{});
    Hover({0, 5, 0});
    EXPECT_EQ(LitTiles(), Names{});
    // Coming back after two spots that light nothing shows that the aim is worked out afresh and
    // not lost for the rest of the drag.
    Hover(TileAt(1, 0).GetTransform().Position());
    EXPECT_EQ(LitTiles(), Names{"Tile (1, 0)"});
    EXPECT_TRUE(BoardLog().empty()); // aiming asks quietly
    LetGo();
    EXPECT_EQ(LitTiles(), Names{});
    EXPECT_FALSE(TileAt(1, 0).IsEmpty());

    // A forced tile: only it lights.
    Group(2).TargetTile(&TileAt(0, 0));
    TakeUp(2);
    Hover(TileAt(0, 0).GetTransform().Position());
    EXPECT_EQ(LitTiles(), Names{"Tile (0, 0)"});
    // Same column as the forced tile but above the grid: being forced does not light a tile by
    // itself, the group has to hang over it.
    Hover({TileAt(0, 0).GetTransform().Position().x, 5, 0});
    EXPECT_EQ(LitTiles(), Names{});
    LetGo();
    EXPECT_EQ(LitTiles(), Names{});
}

// A drop over a tile that will not take the nest says so: the refusal sound
// and a short shake about home, after which it rests at home; a drop off the
// grid is a change of mind and goes home quietly.
struct DropCase {
    const char* name;
    bool forced;           // (0, 0) forced on the group
    engine::Vector2Int at; // (-1, -1): off the grid
    bool refused;
};

// Builds on ContainerGroupTest and not on the scene fixture directly because it needs Sounds.
class RefusedDropTest : public ContainerGroupTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(RefusedDropTest, ShakesTheGroupHomeWithTheRefusalSound) {
    const DropCase& c = GetParam();
    Start(3, 1);
    // Fills (2, 0) in each case, so that the cases differ only in the forced tile and the drop
    // point.
    DragToTile(1, 2, 0);
    if (c.forced)
        Group(0).TargetTile(&TileAt(0, 0));
    const engine::Vector3 home = Group(0).GetTransform().Position();
    // Comes after the setup drag, whose own sounds must not be counted.
    engine::SoundManager::ClearPlayed();
    if (c.at.x < 0)
        DragTo(0, {0, 5, 0});
    else
        DragToTile(0, c.at.x, c.at.y);
    const Names sounds = Sounds();
    // Counts one clip and does not compare the whole list, since the press and a placement play
    // sounds of their own.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("refuse")), c.refused ? 1 : 0);
    EXPECT_EQ(Group(0).IsShaking(), c.refused);
    float widest = 0;
    // Follows the shake frame by frame and keeps the largest sideways distance from home. Without
    // a shake the loop is skipped and widest stays 0. The peak can fall between two frames, so the
    // lower bound asks for only half the width.
    while (Group(0).IsShaking()) {
        run.Step();
        widest = std::max(widest, std::abs(Group(0).GetTransform().Position().x - home.x));
    }
    if (c.refused) {
        EXPECT_TRUE(Group(0).HasContainer());
        // Off home while it shakes, within its width, then home.
        EXPECT_GT(widest, 0.5f * Clutchbound::Gameplay::ContainerGroup::kShakeWidth);
        EXPECT_LE(widest, Clutchbound::Gameplay::ContainerGroup::kShakeWidth);
    }
    // Exact, and checked in each case: after a successful drop too the group itself returns home,
    // and only its nest stays on the tile.
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
}

// Two cases expect no refusal for different reasons: off the grid the nest goes home quietly, on
// the empty tile it is placed.
INSTANTIATE_TEST_SUITE_P(Drops, RefusedDropTest,
                         ::testing::Values(DropCase{"OntoAnOccupiedTile", false, {2, 0}, true},
                                           DropCase{"BesideTheForcedTile", true, {1, 0}, true},
                                           DropCase{"OffTheGrid", false, {-1, -1}, false},
                                           DropCase{"OntoAnEmptyTile", false, {1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContainerGroupTest, ADropOnAnEmptyTilePlacesTheNestThere) {
    Start(3, 1);
    // Kept from before the drop because the group gives its nest up. Comparing it with the tile's
    // slot later shows that the very same object moved over.
    SortContainer* nest = Group(0).PointerContainer();
    ASSERT_NE(nest, nullptr);
    const engine::Vector3 home = Group(0).GetTransform().Position();
    log.Clear();
    engine::SoundManager::ClearPlayed();
    engine::Haptics::ClearPlayed();
    DragToTile(0, 1, 0);
    EXPECT_EQ(BoardLog(),
              (std::vector<std::string>{"My pointer tile hit Tile (1, 0) !", "Placing my blocks"}));
    EXPECT_EQ(TileAt(1, 0).Slot(), nest);
    EXPECT_FALSE(Group(0).HasContainer());
    // An emptied group is locked until it refills.
    EXPECT_TRUE(Group(0).IsLocked());
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
    EXPECT_EQ(parts.Groups->MoveCount(), 1);
    // The press and the placement are felt and heard.
    std::vector<std::string> sounds;
    for (const auto& play : engine::SoundManager::Played())
        sounds.push_back(play.clip);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ui_click", "nest_place"}));
    std::vector<std::string> haptics;
    for (const auto& play : engine::Haptics::Played())
        haptics.push_back(play.name);
    EXPECT_EQ(haptics, (std::vector<std::string>{"Selection", "LightImpact"}));
    // The nest grows onto the tile, on the tile's layer.
    run.Seconds(0.4f);
    EXPECT_EQ(nest->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(nest->SortingLayer(), Clutchbound::Gameplay::SortingLayers::Nest);
}

TEST_F(ContainerGroupTest, FailedDropsLeaveTheGroupFilledAtHomeAndCountNoMove) {
    Start(3, 1);
    const engine::Vector3 home = Group(0).GetTransform().Position();
    SortContainer* nest = Group(0).PointerContainer();

    // Outside every tile.
    log.Clear();
    DragTo(0, {0, 5, 0});
    EXPECT_EQ(BoardLog(), (std::vector<std::string>{"My pointer tile did not hit anything"}));
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
    EXPECT_EQ(Group(0).PointerContainer(), nest);
    // A drag that fails must also put the nest's sorting order back, or it would keep the order it
    // was dragged with.
    EXPECT_EQ(nest->SortingOrder(), 0);
    EXPECT_FALSE(Group(0).IsLocked());

    // Onto an occupied tile.
    DragToTile(1, 2, 0);
    log.Clear();
    DragToTile(0, 2, 0);
    EXPECT_EQ(BoardLog(), (std::vector<std::string>{"My pointer tile hit Tile (2, 0) !",
                                                    "Can't place my blocks because some tile isn't empty"}));
    EXPECT_EQ(Group(0).PointerContainer(), nest);
    // The one move is group 1's drop onto (2, 0); neither of group 0's failed drops is added.
    EXPECT_EQ(parts.Groups->MoveCount(), 1);
}

TEST_F(ContainerGroupTest, ADropOnSomethingThatIsNotATileNamesIt) {
    Start(3, 1);
    engine::GameObject* post = engine::GameObject::Create("Signpost");
    post->GetTransform().SetPosition({0, 5, 0});
    // On the tiles' layer and with a collider, the post is hit by the drop's search just as a tile
    // would be. It has no Tile component, which leads to the message with the object's name.
    post->SetLayer(engine::LayerMask::NameToLayer("Tile"));
    post->AddComponent<engine::BoxCollider2D>();
    log.Clear();
    DragTo(0, {0, 5, 0});
    EXPECT_EQ(BoardLog(), (std::vector<std::string>{
                              "My pointer tile hit something but it isn't Tile. Its name is Signpost"}));
    EXPECT_TRUE(Group(0).HasContainer());
}

TEST_F(ContainerGroupTest, MovesCountSuccessfulDropsOnly) {
    Start(3, 2);
    // A second start-up of the groups does not count each drop twice.
    parts.Groups->Init();
    run.Step();
    DragToTile(0, 0, 0);
    // This miss and the next drop, on a taken tile, leave group 1 filled, so it can still be
    // dragged to (1, 0) afterwards.
    DragTo(1, {0, 5, 0});
    DragToTile(1, 0, 0); // occupied
    DragToTile(1, 1, 0);
    DragToTile(2, 2, 1);
    // Three of the five drags place a nest. Had the second Init subscribed again, the count would
    // be 6.
    EXPECT_EQ(parts.Groups->MoveCount(), 3);
}

TEST_F(ContainerGroupTest, AForcedTileRefusesOtherTilesAndIsClearedByADropOnIt) {
    Start(3, 1);
    Group(0).TargetTile(&TileAt(2, 0));
    log.Clear();
    DragToTile(0, 1, 0);
    EXPECT_TRUE(log.Contains("My pointer tile hit something but it isn't my target tile"));
    EXPECT_TRUE(Group(0).HasContainer());

    // The forced tile is cleared even though it turns out to be occupied.
    DragToTile(1, 2, 0);
    log.Clear();
    // The drop is on the forced tile, so the target check passes and the refusal comes from the
    // later check for an empty tile.
    DragToTile(0, 2, 0);
    EXPECT_TRUE(log.Contains("Can't place my blocks because some tile isn't empty"));
    // The same tile that was refused at the start now takes the nest, which proves that the forced
    // tile is gone.
    DragToTile(0, 1, 0);
    EXPECT_TRUE(log.Contains("Placing my blocks"));
}

TEST_F(ContainerGroupTest, AnEmptyGroupRefillsAfterItsCooldownWithItsBarShowingProgress) {
    Start(3, 1);
    // The waiting times below are worked out from these 3 seconds, so the test stops here if the
    // authored value changes.
    ASSERT_EQ(Group(0).Config().RefreshCooldown, 3);
    EXPECT_EQ(Group(0).RefreshCooldown(), 3.0f);
    auto* bar = parts.GroupList[0]->GetTransform().Find("Cooldown Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());

    DragToTile(0, 1, 0);
    run.Seconds(1.5f);
    EXPECT_FALSE(Group(0).HasContainer());
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
    // Half of the 3 seconds has passed, so the bar should read 1.5 / 3 = 0.5; the tolerance covers
    // a frame or so of difference.
    float fill = bar->GetGameObject().GetComponent<Clutchbound::Gameplay::CooldownBar>()->FillAmount();
    EXPECT_NEAR(fill, 0.5f, 0.02f);
    // Brings the wait to 2.9 seconds, just short of the cooldown; the next 0.15 takes it to 3.05,
    // just past it.
    run.Seconds(1.4f);
    EXPECT_FALSE(Group(0).HasContainer());
    run.Seconds(0.15f);
    EXPECT_TRUE(Group(0).HasContainer());
    EXPECT_FALSE(Group(0).IsLocked());
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

TEST_F(ContainerGroupTest, ACooldownOfNothingRefillsAtOnceWithAFullBar) {
    // Set before Start so that the group begins with it.
    content.Groups[0].Config.RefreshCooldown = 0;
    Start(3, 1);
    EXPECT_EQ(Group(0).RefreshCooldown(), 0.0f);
    auto* bar = parts.GroupList[0]->GetTransform().Find("Cooldown Bar");
    ASSERT_NE(bar, nullptr);
    DragToTile(0, 1, 0);
    run.Frames(3);
    EXPECT_TRUE(Group(0).HasContainer());
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    // Elapsed time over a cooldown of 0 has no usable value, so the fill must come out as a full
    // 1.
    EXPECT_EQ(bar->GetGameObject().GetComponent<Clutchbound::Gameplay::CooldownBar>()->FillAmount(), 1.0f);
}

TEST_F(ContainerGroupTest, RefreshImmediatelyCutsAnEmptyGroupsCooldownAndLeavesAFilledOneAlone) {
    Start(3, 1);
    Group(1).RefreshImmediately(); // filled: nothing is remembered
    DragToTile(0, 0, 0);
    DragToTile(1, 1, 0);
    run.Seconds(0.5f);
    Group(0).RefreshImmediately();
    // The call only marks the group; the refill happens in the next frame's update.
    EXPECT_FALSE(Group(0).HasContainer());
    run.Step();
    EXPECT_TRUE(Group(0).HasContainer());
    // Group 1's earlier call did not shorten its wait.
    EXPECT_FALSE(Group(1).HasContainer());
    // About 0.5 + 2.6 seconds and one frame since the drop, a little over the full 3 second
    // cooldown.
    run.Seconds(2.6f);
    EXPECT_TRUE(Group(1).HasContainer());
}

TEST_F(ContainerGroupTest, PressingGrowsTheGroupAndReleasingRestoresIt) {
    Start(3, 1);
    engine::Transform& t = Group(0).GetTransform();
    events.PointerDown(engine::EventSystem::kMousePointer, PressPoint(0));
    run.Step();
    EXPECT_TRUE(Group(0).IsSelected());
    // Long enough for the scale tween to end, so the final size is compared and not one on the
    // way.
    run.Seconds(0.35f);
    EXPECT_NEAR(t.LocalScale().x, 1.25f, 1e-4f);
    events.PointerUp(engine::EventSystem::kMousePointer, PressPoint(0));
    run.Step();
    EXPECT_FALSE(Group(0).IsSelected());
    run.Seconds(0.35f);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f);
}

struct GrabCase {
    engine::Vector2 pointer;
    bool keepsGrab;
    friend void PrintTo(const GrabCase& c, std::ostream* os) {
        *os << "PointerPosition (" << c.pointer.x << ", " << c.pointer.y << ")";
    }
};

// Takes the scene fixture directly, as it sends its own pointer events and needs no hover helpers.
class GrabPointTest : public testsupport::GameSceneFixture, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(GrabPointTest, TheGrabPointFollowsTheConfiguredPointerPosition) {
    const GrabCase c = GetParam();
    content.Groups.front().Config.PointerPosition = c.pointer;
    Start(3, 1, 1);
    // Press off the group's centre, within its touch area; the drag begins
    // where the pointer has moved past the threshold.
    const engine::Vector3 centre = Group(0).GetTransform().Position();
    const engine::Vector2 press =
        ScreenOf(centre + engine::Vector3{c.pointer.x + 0.2f, c.pointer.y + 0.1f, 0});
    const engine::Vector3 grab = WorldOf(press + engine::Vector2{0, 60});
    events.PointerDown(engine::EventSystem::kMousePointer, press);
    events.PointerMove(engine::EventSystem::kMousePointer, press + engine::Vector2{0, 60});
    run.Step();
    // Where the group's centre ends up relative to the pointer once the drag has begun.
    const engine::Vector3 offset = Group(0).GetTransform().Position() - grab;
    // Kept grab: the expected offset is the one from the resting centre, so the group must not
    // jump when the drag starts.
    if (c.keepsGrab) {
        EXPECT_NEAR(offset.x, centre.x - grab.x, 1e-3f);
        EXPECT_NEAR(offset.y, centre.y - grab.y, 1e-3f);
    } else {
        // The preset grab point: pointer - size / 2 on each axis whose pointer is not 0.
        const engine::Vector2 size = Group(0).Size();
        // For a pointer of (0, -0.4) and a size of 1 by 1, x is 0 and y is -(-0.4 - 0.5) = 0.9:
        // the group is centred sideways and hangs 0.9 above the finger. For (0.3, 0), x is 0.2 and
        // y is 0.
        EXPECT_NEAR(offset.x, c.pointer.x == 0 ? 0 : -(c.pointer.x - size.x * 0.5f), 1e-3f);
        EXPECT_NEAR(offset.y, c.pointer.y == 0 ? 0 : -(c.pointer.y - size.y * 0.5f), 1e-3f);
    }
}

// (0, 0) is the special case that keeps the player's own grab point; one axis other than 0 is
// enough to switch to the preset.
INSTANTIATE_TEST_SUITE_P(PointerPositions, GrabPointTest,
                         ::testing::Values(GrabCase{{0, 0}, true}, GrabCase{{0, -0.4f}, false},
                                           GrabCase{{0.3f, 0}, false}));

TEST_F(ContainerGroupTest, ASecondFingerFreezesTheDragUntilItIsLifted) {
    Start(3, 1);
    engine::Vector2 press = PressPoint(0);
    // Explicit pointer ids 0 and 1 stand for two fingers, where the other tests use the mouse
    // pointer.
    events.PointerDown(0, press);
    events.PointerMove(0, press + engine::Vector2{0, 40});
    run.Step();
    const engine::Vector3 held = Group(0).GetTransform().Position();
    events.PointerDown(1, {10, 10});
    run.Step();
    // The first finger moves on by 160 pixels while the second is down, and the group has to stay
    // exactly where it was.
    events.PointerMove(0, press + engine::Vector2{0, 200});
    run.Step();
    EXPECT_EQ(Group(0).GetTransform().Position(), held);
    events.PointerUp(1, {10, 10});
    events.PointerMove(0, press + engine::Vector2{0, 240});
    run.Step();
    // Checks only that the group follows upwards again, not how far.
    EXPECT_GT(Group(0).GetTransform().Position().y, held.y);
    events.PointerUp(0, press + engine::Vector2{0, 240});
    run.Step();
}

TEST_F(ContainerGroupTest, LockedGroupsIgnoreTheFingerAndTheSpawnerLockSendsThemHome) {
    Start(3, 1);
    const engine::Vector3 home = Group(0).GetTransform().Position();
    engine::Vector2 press = PressPoint(0);
    events.PointerDown(0, press);
    events.PointerMove(0, press + engine::Vector2{0, 80});
    run.Step();
    // Makes sure the group really is away from home; otherwise the check after the lock would pass
    // without proving anything.
    ASSERT_NE(Group(0).GetTransform().Position(), home);
    parts.Groups->Lock();
    EXPECT_TRUE(Group(0).IsLocked());
    // No frame runs between the lock and this check, so Lock itself must bring the group back.
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
    // The rest of the old gesture still arrives, and must neither move the locked group nor drop
    // its nest.
    events.PointerMove(0, press + engine::Vector2{0, 300});
    events.PointerUp(0, press + engine::Vector2{0, 300});
    run.Step();
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
    EXPECT_TRUE(Group(0).HasContainer());

    log.Clear();
    // A whole new drag on the locked group: not even the line about what the pointer tile hit may
    // appear, so the drop is never tried.
    DragToTile(0, 0, 0);
    EXPECT_TRUE(BoardLog().empty());
    EXPECT_TRUE(TileAt(0, 0).IsEmpty());
}

} // namespace
