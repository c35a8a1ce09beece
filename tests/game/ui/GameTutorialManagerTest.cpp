// The first-play lesson, played through the pointer dispatch: its three
// guided moves, the hand that steps aside while the player holds the group,
// a wrong drop that changes nothing, and a later play that skips it.
#include "game/ui/GameTutorialManager.h"

#include "data/NrbfFormat.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "game/GameSceneFixture.h"
#include "game/board/ContainerGroup.h"
#include "game/board/Tile.h"
#include "game/flow/LevelManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/ui/TutorialHand.h"

#include <fstream>
#include <iterator>

namespace {

using Brindlecap::BCEffects::TutorialHand;
using Clutchbound::Gameplay::GameManager;
using Clutchbound::Gameplay::GameTutorialManager;
using Clutchbound::Gameplay::MinionConfig;

class GameTutorialManagerTest : public testsupport::GameSceneFixture {
protected:
    GameTutorialManagerTest() {
        engine::Analytics::ClearRecorded();
        Clutchbound::Gameplay::GameEvents::Current().AllySummoned.Add(
            [this](const MinionConfig* minion) { allies.push_back(minion); });
    }

    // The lesson on a new record, on the authored board.
    void BuildFirstPlay() {
        firstPlay = true;
        Build(content.Grid.Size.x, content.Grid.Size.y);
    }

    // Steps until the lesson asks for group id on tile (x, y), noting every
    // line the king has finished typing on the way.
    void UntilAsked(int id, int x, int y) {
        ASSERT_TRUE(run.Until(
            [&] {
                NoteSpeech();
                auto asked = parts.Tutorial->CurrentRequest();
                return asked && asked->id == id && asked->x == x && asked->y == y;
            },
            1200))
            << "the lesson never asked for group " << id;
    }
    void NoteSpeech() {
        auto* king = parts.Stage.King;
        if (!king || !king->speechText())
            return;
        const std::string& text = king->speechText()->GetText();
        if (!text.empty() && (said.empty() || said.back() != text))
            said.push_back(text);
    }
    // The king's lines in the order he finished them.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const char* line :
             {GameTutorialManager::kHelpLine, GameTutorialManager::kAskLine, GameTutorialManager::kDragLine,
              GameTutorialManager::kPraiseLine, GameTutorialManager::kMoreLine})
            for (const std::string& s : said)
                if (s == line) {
                    lines.push_back(s);
                    break;
                }
        return lines;
    }

    // Group i's eggs as (weak, normal) counts.
    std::pair<int, int> Eggs(int i) {
        const auto* nest = Group(i).PointerContainer();
        return {nest->CountOf(Weak()), nest->CountOf(Normal())};
    }
    bool HandShown() const { return TutorialHand::Instance()->GetGameObject().ActiveSelf(); }
    engine::Vector3 HandAt() const { return TutorialHand::Instance()->GetTransform().Position(); }

    static bool SavedFirstPlay() {
        std::ifstream in(Brindlecap::BCLocalDataManager::LocalDataManager::FilePath(), std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto restored = Brindlecap::BCLocalDataManager::Nrbf::Restore(bytes);
        EXPECT_TRUE(restored.data.has_value()) << restored.error;
        return !restored.data || restored.data->IsFirstPlay();
    }
    static int GameStarts() {
        int count = 0;
        for (const auto& e : engine::Analytics::Recorded())
            count += e.kind == engine::AnalyticsEventKind::GameStarted;
        return count;
    }
    int WaveStarts() const {
        int count = 0;
        for (const auto& e : engine::Analytics::Recorded())
            count += e.name == "wave_start";
        return count;
    }

    std::vector<const MinionConfig*> allies;
    std::vector<std::string> said;
};

TEST_F(GameTutorialManagerTest, ThreeGuidedMovesSummonAWeakAllyThenTheLevelStartsAndARestartSkipsTheLesson) {
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    // The prepared groups; the level waits for the lesson.
    EXPECT_EQ(Eggs(0), std::make_pair(0, 1));
    EXPECT_EQ(Eggs(1), std::make_pair(1, 2));
    EXPECT_EQ(Eggs(2), std::make_pair(3, 0));
    EXPECT_FALSE(parts.Level->IsRunning());
    EXPECT_FALSE(parts.Game->HasStarted());
    EXPECT_EQ(GameStarts(), 0); // reported only after the lesson
    EXPECT_FALSE(Group(0).IsLocked());
    EXPECT_TRUE(Group(1).IsLocked());
    EXPECT_TRUE(Group(2).IsLocked());

    DragToTile(0, 0, 2);
    EXPECT_FALSE(TileAt(0, 2).IsEmpty());
    UntilAsked(2, 2, 2);
    DragToTile(2, 2, 2);
    UntilAsked(1, 1, 2);
    EXPECT_TRUE(allies.empty());
    DragToTile(1, 1, 2);
    // The flag is cleared only at the very end.
    EXPECT_TRUE(parts.LocalData->UserData()->IsFirstPlay());
    EXPECT_TRUE(SavedFirstPlay());
    ASSERT_TRUE(run.Until(
        [&] {
            NoteSpeech();
            return parts.Game->HasStarted();
        },
        1200));
    // The third move completed the weak nest: one weak ally.
    ASSERT_EQ(allies.size(), 1u);
    EXPECT_EQ(allies[0], Weak()->Minion());
    // The last line is not waited for: the level starts under it.
    run.Seconds(1.0f);
    NoteSpeech();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{GameTutorialManager::kHelpLine, GameTutorialManager::kAskLine,
                                        GameTutorialManager::kDragLine, GameTutorialManager::kPraiseLine,
                                        GameTutorialManager::kMoreLine}));
    EXPECT_TRUE(parts.Level->IsRunning());
    EXPECT_EQ(GameStarts(), 1);
    EXPECT_EQ(parts.Groups->MoveCount(), 3);
    for (ContainerGroup* group : parts.GroupList)
        EXPECT_FALSE(group->IsLocked() && group->HasContainer());
    EXPECT_FALSE(parts.LocalData->UserData()->IsFirstPlay());
    EXPECT_FALSE(SavedFirstPlay());

    // A restart goes straight to the level.
    Clutchbound::General::GameScene::Register();
    parts.Game->RestartGame();
    run.Step();
    GameManager* reloaded = GameManager::Instance();
    ASSERT_NE(reloaded, nullptr);
    ASSERT_TRUE(run.Until([reloaded] { return reloaded->HasStarted(); }, 60));
    EXPECT_FALSE(GameTutorialManager::Instance()->CurrentRequest().has_value());
    EXPECT_TRUE(Clutchbound::Gameplay::LevelManager::Instance()->IsRunning());
    for (ContainerGroup* group : Clutchbound::Gameplay::ContainerGroupManager::Instance()->ContainerGroups())
        EXPECT_TRUE(group->HasContainer() && !group->IsLocked());
}

TEST_F(GameTutorialManagerTest, TheHandStepsAsideWhileTheGroupIsHeldAndComesBackAtTheGroupWhenLetGo) {
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    const engine::Vector3 home = Group(0).GetTransform().Position();
    const engine::Vector3 tile = TileAt(0, 2).GetTransform().Position();
    // Halfway along its glide from the group to the tile.
    ASSERT_TRUE(
        run.Until([&] { return HandShown() && HandAt().y > home.y + 0.5f * (tile.y - home.y); }, 600));
    const engine::Vector2 press = PressPoint(0);
    events.PointerDown(engine::EventSystem::kMousePointer, press);
    events.PointerMove(engine::EventSystem::kMousePointer, press + engine::Vector2{0, 40});
    run.Step();
    EXPECT_TRUE(Group(0).IsSelected());
    EXPECT_FALSE(HandShown()); // in that same frame
    run.Seconds(2.0f);
    EXPECT_FALSE(HandShown()); // and as long as the group is held
    // Let go where it was picked up, off the board: nothing is placed.
    events.PointerMove(engine::EventSystem::kMousePointer, press);
    events.PointerUp(engine::EventSystem::kMousePointer, press);
    run.Step();
    EXPECT_TRUE(Group(0).HasContainer());
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(HandAt(), home);
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
}

// A player who copies the hand, pressing where it presses and letting go
// where it lets go, makes the asked move: the nests hang above the finger, so
// the hand ends below the tile.
TEST_F(GameTutorialManagerTest, AFingerThatFollowsTheHandMakesTheAskedMove) {
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    ASSERT_TRUE(run.Until([&] { return HandShown(); }, 600));
    const engine::Vector3 pressAt = HandAt();
    const engine::Vector3 tile = TileAt(0, 2).GetTransform().Position();
    engine::Vector3 releaseAt;
    ASSERT_TRUE(run.Until(
        [&] {
            // The hand rests at the end of its glide before it lets go.
            engine::Vector3 before = HandAt();
            run.Step();
            releaseAt = HandAt();
            return HandShown() && releaseAt.y > pressAt.y + 0.5f * (tile.y - pressAt.y) &&
                   releaseAt == before;
        },
        600));
    EXPECT_LT(releaseAt.y, tile.y);
    const engine::Vector2 press = ScreenOf(pressAt);
    events.PointerDown(engine::EventSystem::kMousePointer, press);
    events.PointerMove(engine::EventSystem::kMousePointer, press + engine::Vector2{0, 40});
    run.Step();
    events.PointerMove(engine::EventSystem::kMousePointer, ScreenOf(releaseAt));
    events.PointerUp(engine::EventSystem::kMousePointer, ScreenOf(releaseAt));
    run.Step();
    EXPECT_FALSE(TileAt(0, 2).IsEmpty());
    EXPECT_FALSE(Group(0).HasContainer());
}

// The asked tile is plain to see: its glow breathes from faint to bright
// over the sparkles, and goes out once the nest is on it.
TEST_F(GameTutorialManagerTest, TheAskedTileGlowsAndPulsesUntilTheNestIsOnIt) {
    using Clutchbound::Gameplay::Tile;
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    engine::SpriteRenderer* glow = TileAt(0, 2).AimGlow;
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(TileAt(1, 2).AimGlow->GetGameObject().ActiveInHierarchy());
    float low = 1, high = 0;
    for (int i = 0; i < 90; ++i) {
        run.Step();
        low = std::min(low, glow->Color().a);
        high = std::max(high, glow->Color().a);
    }
    EXPECT_NEAR(low, Tile::kPulseLow, 0.05f);
    EXPECT_NEAR(high, Tile::kPulseHigh, 0.05f);
    DragToTile(0, 0, 2);
    EXPECT_FALSE(TileAt(0, 2).IsEmpty());
    EXPECT_FALSE(glow->GetGameObject().ActiveInHierarchy());
}

TEST_F(GameTutorialManagerTest, ADropBesideTheHighlightedTileReturnsTheGroupAndNoOtherGroupMoves) {
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    const engine::Vector3 home = Group(0).GetTransform().Position();
    DragToTile(0, 1, 2);
    EXPECT_TRUE(TileAt(1, 2).IsEmpty());
    EXPECT_TRUE(Group(0).HasContainer());
    // It says no with a shake about home, then rests there.
    EXPECT_TRUE(Group(0).IsShaking());
    run.Seconds(Clutchbound::Gameplay::ContainerGroup::kShakeSeconds);
    EXPECT_EQ(Group(0).GetTransform().Position(), home);
    EXPECT_EQ(log.Count("My pointer tile hit something but it isn't my target tile"), 1);
    // The others stay locked while the lesson waits.
    DragToTile(1, 1, 2);
    DragToTile(2, 0, 2);
    EXPECT_TRUE(TileAt(1, 2).IsEmpty());
    EXPECT_TRUE(TileAt(0, 2).IsEmpty());
    EXPECT_EQ(parts.Groups->MoveCount(), 0);
    run.Seconds(3.0f);
    EXPECT_EQ(parts.Tutorial->CurrentRequest()->id, 0);
    // The right drop goes on with the lesson.
    DragToTile(0, 0, 2);
    EXPECT_FALSE(TileAt(0, 2).IsEmpty());
    UntilAsked(2, 2, 2);
}

TEST_F(GameTutorialManagerTest, AGroupRefilledDuringALaterGuidedMoveStaysLockedUntilTheLessonEnds) {
    BuildFirstPlay();
    UntilAsked(0, 0, 2);
    DragToTile(0, 0, 2);
    UntilAsked(2, 2, 2);
    run.Seconds(3.5f); // group 0's refresh cooldown runs out
    ASSERT_TRUE(Group(0).HasContainer());
    EXPECT_TRUE(Group(0).IsLocked());
    // Its new nest cannot take the tile the lesson asks group 2 for.
    DragToTile(0, 2, 2);
    EXPECT_TRUE(TileAt(2, 2).IsEmpty());
    DragToTile(2, 2, 2);
    UntilAsked(1, 1, 2);
    EXPECT_TRUE(Group(0).IsLocked());
    DragToTile(1, 1, 2);
    ASSERT_TRUE(run.Until([this] { return parts.Game->HasStarted(); }, 1200));
    EXPECT_EQ(allies.size(), 1u);
    EXPECT_FALSE(Group(0).IsLocked()); // all free once the lesson is over
}

TEST_F(GameTutorialManagerTest, ALaterPlayPassesStraightThroughAndRunsOneLevelRoutine) {
    Start(content.Grid.Size.x, content.Grid.Size.y);
    EXPECT_FALSE(parts.Tutorial->CurrentRequest().has_value());
    for (ContainerGroup* group : parts.GroupList)
        EXPECT_TRUE(group->HasContainer() && !group->IsLocked());
    EXPECT_TRUE(parts.Level->IsRunning());
    run.Seconds(1.0f); // the progress routine's first wait is 0.5 s
    EXPECT_EQ(WaveStarts(), 1);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(parts.LocalData->UserData()->IsFirstPlay());
}

} // namespace
