// The game scene on every window shape: the board and the groups stay whole
// inside the view on the longest phone and on a landscape desktop window,
// and a window resized while running fits them again at once, with drops
// still landing where the player lets go.
#include "GameSceneFixture.h"
#include "core/ScreenManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

using Brindlecap::BCScreenManager::ScreenManager;

class ScreenShapeTest : public testsupport::GameSceneFixture {
protected:
    ~ScreenShapeTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::SetMaxAspect(0);
    }
    // Everything of the board and the groups inside the camera's view.
    void ExpectWholeInView() {
        const engine::Rect view = parts.Camera->WorldRect();
        auto inside = [&](engine::Vector3 p, float half, const std::string& what) {
            EXPECT_GE(p.x - half, view.x) << what;
            EXPECT_LE(p.x + half, view.XMax()) << what;
            EXPECT_GE(p.y - half, view.y) << what;
            EXPECT_LE(p.y + half, view.YMax()) << what;
        };
        const engine::Vector3 board = parts.Grid->GridTransform()->Position();
        const float scale = parts.Grid->GridTransform()->LocalScale().x;
        const engine::Vector2 size = parts.Grid->TotalSize() * scale;
        inside({board.x - size.x / 2, board.y - size.y / 2, 0}, 0, "board corner");
        inside({board.x + size.x / 2, board.y + size.y / 2, 0}, 0, "board corner");
        for (int i = 0; i < 3; ++i)
            inside(Group(i).GetTransform().Position(), 0.45f, "group " + std::to_string(i));
    }
};

TEST_F(ScreenShapeTest, TheLongestPhoneAndALandscapeWindowShowEverythingWhole) {
    engine::Screen::SetSize(720, 1800);
    Start(5, 6);
    ExpectWholeInView();
    // A wider world on the longest class: the camera sees more height too.
    EXPECT_FLOAT_EQ(parts.Camera->OrthographicSize(), 9.6f * 0.75f);

    // The same game turned into a desktop window: a 3:4 strip in the middle.
    engine::Screen::SetSize(1920, 1080);
    run.Step();
    EXPECT_EQ(engine::Screen::ViewRect(), engine::Rect(555, 0, 810, 1080));
    EXPECT_NEAR(ScreenManager::WorldWidth() / ScreenManager::WorldHeight(), 0.75f, 1e-4);
    ExpectWholeInView();
}

TEST_F(ScreenShapeTest, AResizedWindowFitsAgainAndDropsStillLand) {
    Start(5, 6);
    const engine::Vector3 before = Group(0).GetTransform().Position();
    engine::Screen::SetSize(1080, 2400);
    run.Step();
    ExpectWholeInView();
    EXPECT_NE(Group(0).GetTransform().Position(), before);
    // Dropped off the board, the group returns to its new place, not the old one.
    const engine::Vector3 rest = Group(0).GetTransform().Position();
    DragTo(0, rest + engine::Vector3{0.3f, 0, 0}); // below the board: no tile
    run.Seconds(0.5f);
    EXPECT_EQ(Group(0).GetTransform().Position(), rest);
    DragToTile(0, 2, 3);
    run.Seconds(1);
    EXPECT_FALSE(TileAt(2, 3).IsEmpty());
}

TEST_F(ScreenShapeTest, TheGameScreenKeepsClearOfANotchAndItsDimStillCoversEverything) {
    engine::Screen::SetSafeArea({0, 0, 1080, 1800}); // a notch band across the top
    Start(3, 1, 1);
    auto find = [](const char* name) -> engine::RectTransform* {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->GetGameObject().Name() == name)
                return b->GetComponent<engine::RectTransform>();
        return nullptr;
    };
    engine::RectTransform* pause = find("Pause Button");
    ASSERT_NE(pause, nullptr);
    EXPECT_LE(pause->ScreenRect().YMax(), 1800 - 30 + 0.5f);
    engine::Screen::SetSafeArea({0, 0, 1080, 1700});
    run.Step();
    EXPECT_LE(pause->ScreenRect().YMax(), 1700 - 30 + 0.5f);
    // The dimmed background behind a panel reaches the notch band too.
    pause->GetGameObject().GetComponent<engine::Button>()->OnClick().Invoke();
    run.Step();
    engine::RectTransform* dim = find("Exit Background");
    ASSERT_NE(dim, nullptr);
    EXPECT_GE(dim->ScreenRect().YMax(), 1920);
    EXPECT_LE(dim->ScreenRect().y, 0);
    engine::Screen::ResetSafeArea();
}

} // namespace
