// The bot: its choice of drop, and whole sessions played through the
// pointer dispatch.
#include "lab/BoardBot.h"

#include "game/GameSceneFixture.h"

namespace {

using Clutchbound::Gameplay::BoardBot;
using Reason = BoardBot::Move::Reason;

class BoardBotTest : public testsupport::GameSceneFixture {};

TEST_F(BoardBotTest, ItCompletesANestIfItCanElseGathersElseTakesAnyEmptyTile) {
    Start(4, 1, 2);
    Refill(0, {Strong()});
    Refill(1, {Weak(), Weak()});
    // These drops put a strong egg on (3, 0) and two weak ones on (0, 0). Tiles (1, 0) and (2, 0)
    // stay empty, each beside one of the nests.
    DragToTile(0, 3, 0);
    DragToTile(1, 0, 0);
    run.Seconds(3.5f); // both groups refill
    struct Case {
        Kinds group0, group1;
        int group;
        engine::Vector2Int tile;
        Reason reason;
    };
    const Case cases[] = {
        // Two weak beside the two on (0, 0): four of a kind.
        {{Normal()}, {Weak(), Weak()}, 1, {1, 0}, Reason::Completes},
        // One weak gathers with them; the strong one beside (3, 0) gathers less.
        {{Strong()}, {Weak()}, 1, {1, 0}, Reason::Gathers},
        // No kind in common: the first empty tile.
        {{Normal()}, {Normal(), Normal()}, 0, {1, 0}, Reason::AnyEmpty},
    };
    // Choose is only asked and its answer never played, so all three cases meet the same board and
    // differ in the groups alone.
    for (const Case& c : cases) {
        Refill(0, c.group0);
        Refill(1, c.group1);
        std::optional<BoardBot::Move> move = BoardBot::Choose();
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->group, c.group);
        EXPECT_EQ(move->tile, c.tile);
        EXPECT_EQ(move->reason, c.reason);
    }
}

TEST_F(BoardBotTest, NothingToDoWithoutAnEmptyTileOrAGroupToDrag) {
    Start(1, 1, 1);
    DragToTile(0, 0, 0);
    EXPECT_FALSE(BoardBot::Choose().has_value()); // the group is empty, the tile taken
}

TEST_F(BoardBotTest, ASessionDropsThroughThePointerAndRestartsWhenOutOfMoves) {
    Build(2, 2);
    std::vector<std::string> lines;
    int completedClears = 0;
    // Nests are also cleared without being completed; adding the flag counts just the completed
    // ones, as a check on the bot's own figure.
    Clutchbound::Gameplay::BoardEvents::Current().NestCleared.Add(
        [&completedClears](Tile&, Clutchbound::Gameplay::SortContainer&, bool completed) {
            completedClears += completed;
        });
    BoardBot bot(events, [&lines](const std::string& line) { lines.push_back(line); });
    // Ninety seconds of game time, not a number of frames. The bot acts first and the frame then
    // runs on what it did.
    while (run.GetEngine().GetClock().gameTime < 90) {
        bot.Tick();
        run.Step();
    }
    const BoardBot::Stats& stats = bot.GetStats();
    EXPECT_GT(stats.moves, 10);
    EXPECT_EQ(stats.failedDrops, 0);
    // The session includes at least one restart, so the two counts agree only if the group manager
    // goes on counting across it.
    EXPECT_EQ(parts.Groups->MoveCount(), stats.moves);
    // A 2 x 2 board fills up now and then.
    EXPECT_GE(stats.restarts, 1);
    EXPECT_EQ(log.Count("Out of moves"), stats.restarts);
    EXPECT_EQ(log.Count("Placing my blocks"), stats.moves);
    EXPECT_GT(stats.completions, 0);
    EXPECT_EQ(stats.completions, completedClears);
    // rfind with position 0 looks at the start of the line only, so this tests the prefix and
    // leaves the chosen group and tile open.
    EXPECT_EQ(lines.front().rfind("move 1: group ", 0), 0u);
}

TEST_F(BoardBotTest, OnANewRecordItFollowsTheLessonAndTheRecordThenSaysTheLessonIsDone) {
    // Must be set before Build, which prepares the scene for a first play.
    firstPlay = true;
    Build(content.Grid.Size.x, content.Grid.Size.y);
    std::vector<std::string> lines;
    BoardBot bot(events, [&lines](const std::string& line) { lines.push_back(line); });
    auto* record = parts.LocalData->UserData();
    // Gives up after 60 * 30 = 1800 frames. The game having started is not enough to stop, because
    // the bot reports the end of the lesson from its own Tick, which may come later.
    for (int frame = 0; frame < 60 * 30 && !(parts.Game->HasStarted() && bot.GetStats().lessonDone);
         ++frame) {
        bot.Tick();
        run.Step();
    }
    ASSERT_TRUE(parts.Game->HasStarted());
    EXPECT_TRUE(bot.GetStats().lessonDone);
    EXPECT_FALSE(record->IsFirstPlay());
    // Taking the smaller of the two counts keeps the range inside the list, so a session with too
    // few lines fails the comparison instead of reading past the end.
    const std::vector<std::string> lesson(lines.begin(),
                                          lines.begin() + std::min<std::size_t>(lines.size(), 5));
    // The completed nest follows the third move because group 2 brings three weak eggs and group 1
    // the fourth.
    EXPECT_EQ(lesson,
              (std::vector<std::string>{"move 1: group 0 to tile (0, 2), as the lesson asks",
                                        "move 2: group 2 to tile (2, 2), as the lesson asks",
                                        "move 3: group 1 to tile (1, 2), as the lesson asks",
                                        "completed a nest (1 in all)", "the first-play lesson is done"}));
    EXPECT_EQ(bot.GetStats().failedDrops, 0);
}

} // namespace
