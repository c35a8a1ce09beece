// Calling a drag off: a nest let go with the pointer over the row of groups
// goes home whatever path the drag took, and a focus loss mid-drag is no drop.
// Both through the pointer dispatch, on the authored board.
#include "GameSceneFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Screen.h"

namespace {

class DragCancelTest : public testsupport::GameSceneFixture,
                       public ::testing::WithParamInterface<engine::Vector2Int> {
protected:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().x, GetParam().y);
        Start(content.Grid.Size.x, content.Grid.Size.y);
    }
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    // The world box of group i's touch area.
    engine::Collider2D::WorldBox TouchArea(int i) {
        return Group(i).GetGameObject().GetComponent<engine::BoxCollider2D>()->GetWorldBox();
    }
};

TEST_P(DragCancelTest, ANestLetGoOverTheGroupRowGoesHome) {
    const int groups = static_cast<int>(parts.GroupList.size());
    // The row: from the left edge of the first touch area to the right edge
    // of the last, as high as a touch area.
    const auto first = TouchArea(0), last = TouchArea(groups - 1);
    const float left = first.center.x - first.halfExtents.x, right = last.center.x + last.halfExtents.x;
    const float bottom = first.center.y - first.halfExtents.y, top = first.center.y + first.halfExtents.y;
    const engine::Vector3 overGrid = TileAt(2, 2).GetTransform().Position();
    for (int i = 0; i < groups; ++i) {
        const engine::Vector3 home = Group(i).GetTransform().Position();
        for (float fy : {0.02f, 0.5f, 0.98f})
            for (float fx : {0.01f, 0.25f, 0.5f, 0.75f, 0.99f}) {
                const engine::Vector2 release =
                    ScreenOf({left + (right - left) * fx, bottom + (top - bottom) * fy, 0});
                // Out over the grid and back, as a player changing their mind does.
                const engine::Vector2 press = PressPoint(i);
                events.PointerDown(engine::EventSystem::kMousePointer, press);
                events.PointerMove(engine::EventSystem::kMousePointer, press + engine::Vector2{0, 40});
                run.Step();
                events.PointerMove(engine::EventSystem::kMousePointer, ScreenOf(overGrid));
                run.Step();
                events.PointerMove(engine::EventSystem::kMousePointer, release);
                events.PointerUp(engine::EventSystem::kMousePointer, release);
                run.Step();
                ASSERT_TRUE(Group(i).HasContainer()) << "group " << i << " let go at " << fx << ", " << fy;
                ASSERT_EQ(Group(i).GetTransform().Position(), home);
                run.Seconds(0.4f); // the release's scale tween
            }
    }
    EXPECT_EQ(parts.Groups->MoveCount(), 0);
}

TEST_P(DragCancelTest, AFocusLossMidDragSendsTheNestHome) {
    const engine::Vector3 home = Group(1).GetTransform().Position();
    const engine::Vector2 press = PressPoint(1);
    events.PointerDown(engine::EventSystem::kMousePointer, press);
    events.PointerMove(engine::EventSystem::kMousePointer, press + engine::Vector2{0, 40});
    run.Step();
    // Hovering a tile, as the window loses focus.
    events.PointerMove(engine::EventSystem::kMousePointer, ScreenOf(TileAt(2, 1).GetTransform().Position()));
    run.Step();
    ASSERT_NE(Group(1).GetTransform().Position(), home);
    log.Clear();
    events.CancelAll();
    EXPECT_EQ(Group(1).GetTransform().Position(), home);
    EXPECT_TRUE(Group(1).HasContainer());
    EXPECT_FALSE(Group(1).IsSelected());
    EXPECT_EQ(Group(1).PointerContainer()->SortingOrder(), 0);
    EXPECT_TRUE(TileAt(2, 1).IsEmpty());
    EXPECT_EQ(BoardLog(), std::vector<std::string>{});
    // Nothing of the gesture is left: the next frames and drags are normal ones.
    run.Seconds(0.4f);
    EXPECT_EQ(parts.Groups->MoveCount(), 0);
    DragToTile(1, 2, 1);
    EXPECT_EQ(parts.Groups->MoveCount(), 1);
}

// Phone portrait, a tall phone and a tablet.
INSTANTIATE_TEST_SUITE_P(Screens, DragCancelTest,
                         ::testing::Values(engine::Vector2Int{1080, 1920}, engine::Vector2Int{1080, 2400},
                                           engine::Vector2Int{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
