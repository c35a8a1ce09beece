// The hint of a stuck player: when it shows, what it shows (the move
// advisor's pick, followed by the lesson's hand), and everything that keeps
// it away or hides it.
#include "game/ui/HintManager.h"

#include "engine/scene/Transform.h"
#include "engine/services/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/flow/LevelManager.h"
#include "game/ui/GameTutorialManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/TutorialHand.h"

namespace {

using namespace Clutchbound::Gameplay;
using Brindlecap::BCEffects::TutorialHand;

class HintManagerTest : public testsupport::GameSceneFixture {
protected:
    // A 4 x 1 board with two weak eggs on (0, 0): a weak nest beside them gathers.
    void StartWithAGoodMove() {
        // The order matters: group 0 is dropped first, so two weak eggs already lie on (0, 0) when
        // group 1 gets its single one. On a board one tile high only (1, 0) touches (0, 0), which
        // makes group 1 to (1, 0) the move the tests below expect.
        Start(4, 1, 2);
        Refill(0, {Weak(), Weak()});
        DragToTile(0, 0, 0);
        Refill(1, {Weak()});
    }
    HintManager& Hints() { return *parts.Hints; }
    bool HandShown() { return TutorialHand::Instance()->GetGameObject().ActiveSelf(); }
    engine::Vector3 HandAt() { return TutorialHand::Instance()->GetTransform().Position(); }
};

TEST_F(HintManagerTest, AfterTenIdleSecondsTheHandShowsTheAdvisorsMoveAndAPlayerCopyingItSucceeds) {
    StartWithAGoodMove();
    // The check comes one second short of the idle time, then the loop polls for up to 120 frames,
    // two seconds at 60 a second. The hint may therefore come a few frames either side of the
    // mark, but not a whole second early.
    run.Seconds(HintManager::kIdleSeconds - 1);
    EXPECT_FALSE(Hints().IsShowing());
    ASSERT_TRUE(run.Until([&] { return Hints().IsShowing(); }, 60 * 2));
    const std::optional<MoveAdvisor::Move> best = MoveAdvisor::Best();
    ASSERT_TRUE(best.has_value());
    // ShownMove is dereferenced without a check of its own; it relies on IsShowing having just
    // been asserted. The move is compared with a fresh answer from the advisor and then with fixed
    // numbers, so a hint that strays from the advisor and an advisor that changes its pick both
    // fail here.
    const MoveAdvisor::Move shown = *Hints().ShownMove();
    EXPECT_EQ(shown.group, best->group);
    EXPECT_EQ(shown.tile, best->tile);
    EXPECT_EQ(shown.group, 1);
    EXPECT_EQ(shown.tile, (engine::Vector2Int{1, 0}));
    // The hand starts on the group and glides to where a finger drops the
    // nest on the tile.
    run.Step();
    EXPECT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, Group(1).GetTransform().Position().x, 0.01f);
    // The dragged nest hangs off the finger by the grab point, so the finger's place is the tile's
    // position plus that offset. Comparing the hand with the bare tile position would miss.
    const engine::Vector3 drop = TileAt(1, 0).GetTransform().Position() + Group(1).GrabPoint();
    ASSERT_TRUE(run.Until(
        [&] { return std::abs(HandAt().x - drop.x) < 0.01f && std::abs(HandAt().y - drop.y) < 0.01f; },
        60 * 2));
    // The player copies it: the press hides the hand, the drop is taken.
    const int before = parts.Groups->MoveCount();
    DragToTile(1, 1, 0);
    // Compared with a count taken just before, since the setup's own drop of group 0 has already
    // been counted.
    EXPECT_EQ(parts.Groups->MoveCount(), before + 1);
    EXPECT_FALSE(Hints().IsShowing());
    EXPECT_FALSE(HandShown());
}

TEST_F(HintManagerTest, ATouchHidesTheHintAndTheWaitStartsAgain) {
    StartWithAGoodMove();
    ASSERT_TRUE(run.Until([&] { return Hints().IsShowing(); }, 60 * 12));
    events.PointerDown(engine::EventSystem::kMousePointer, {10, 10});
    run.Step();
    // Checked while the pointer is still down: the press alone hides the hint, without waiting for
    // the release.
    EXPECT_FALSE(Hints().IsShowing());
    EXPECT_FALSE(HandShown());
    events.PointerUp(engine::EventSystem::kMousePointer, {10, 10});
    run.Seconds(HintManager::kIdleSeconds - 1);
    // Nine seconds after the release there is still no hint. Had the earlier wait merely carried
    // on, the hint would be back by now.
    EXPECT_FALSE(Hints().IsShowing());
    EXPECT_TRUE(run.Until([&] { return Hints().IsShowing(); }, 60 * 2));
}

TEST_F(HintManagerTest, NoHintWithAPanelOpenWhenTurnedOffOrWithoutAGoodMove) {
    StartWithAGoodMove();
    auto expectNone = [&](const char* what) {
        SCOPED_TRACE(what);
        // Runs twice the idle time, 60 * 10 * 2 = 1200 frames, so a hint that is only late would
        // still be caught.
        run.Frames(static_cast<int>(60 * HintManager::kIdleSeconds * 2));
        EXPECT_FALSE(Hints().IsShowing());
        EXPECT_FALSE(HandShown());
    };
    parts.UI->SettingsPanel()->OpenPanel();
    expectNone("the pause panel is open");
    parts.UI->SettingsPanel()->ClosePanel();
    // The panel is closed first, so that the switch alone accounts for the missing hint.
    HintManager::SetHintsOn(false);
    expectNone("the player turned hints off");
    // The fallback is -1, so reading 0 proves that turning hints off stored a value.
    EXPECT_EQ(engine::Preferences::GetInt(HintManager::kPreferenceKey, -1), 0);
    HintManager::SetHintsOn(true);
    Refill(1, {Strong()});
    expectNone("no drop trades anything");
    // Once a good move is there, the idle player sees it.
    Refill(1, {Weak()});
    // One second is enough here: the idle time ran out during the wait above, and refilling a
    // group does not start it again.
    EXPECT_TRUE(run.Until([&] { return Hints().IsShowing(); }, 60));
    HintManager::SetHintsOn(false);
    // No frame runs between the switch and this check, so a hint on show must end at once.
    EXPECT_FALSE(Hints().IsShowing());
    // The switch is static and kept in the preferences, so the test turns it back on before it
    // ends.
    HintManager::SetHintsOn(true);
}

TEST_F(HintManagerTest, ThePauseScreensHintsSwitchTurnsThemOffAndOn) {
    StartWithAGoodMove();
    GameSettingsPanel& settings = *parts.UI->SettingsPanel();
    settings.OpenPanel();
    run.Frames(40);
    auto tapSwitch = [&] {
        // The switch's centre is read anew at each tap, since the panel is closed and reopened
        // between the two.
        const engine::Vector2 at = settings.GetParts()
                                       .hintButton->GetGameObject()
                                       .GetComponent<engine::RectTransform>()
                                       ->ScreenRect()
                                       .Center();
        events.PointerDown(engine::EventSystem::kMousePointer, at);
        events.PointerUp(engine::EventSystem::kMousePointer, at);
        run.Step();
    };
    tapSwitch();
    EXPECT_FALSE(HintManager::HintsOn());
    EXPECT_EQ(settings.GetParts().hintOnOFFText->GetText(), "OFF");
    settings.ClosePanel();
    run.Frames(60 * 25);
    EXPECT_FALSE(Hints().IsShowing());
    settings.OpenPanel();
    run.Frames(40);
    tapSwitch();
    EXPECT_TRUE(HintManager::HintsOn());
    EXPECT_EQ(settings.GetParts().hintOnOFFText->GetText(), "ON");
}

TEST_F(HintManagerTest, TheLessonShowsItsOwnMovesAndNoHint) {
    firstPlay = true;
    Build(content.Grid.Size.x, content.Grid.Size.y);
    // Thirty seconds pass untouched, three times the idle time. The request asserted next shows
    // that the lesson is still waiting for its move, so that wait and not a finished lesson is
    // what keeps the hint away.
    run.Seconds(HintManager::kIdleSeconds * 3);
    ASSERT_TRUE(parts.Tutorial->CurrentRequest().has_value());
    EXPECT_FALSE(Hints().IsShowing());
}

} // namespace
