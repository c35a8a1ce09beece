// The move advisor: the drop it picks on boards set up by hand, and that its
// pick is always a drop the board takes.
#include "game/board/MoveAdvisor.h"

#include "game/GameSceneFixture.h"

namespace {

using Clutchbound::Gameplay::MoveAdvisor;
using Reason = MoveAdvisor::Move::Reason;

// Boards set up through the scene fixture are put to MoveAdvisor::Best, which takes no arguments
// and so judges the running game as it stands. One test compares the whole answer (group, tile,
// reason, eggs gathered) with a table of small cases. The other plays each answer by dragging it
// and reads the groups' move count to see that the drop was taken.
class MoveAdvisorTest : public testsupport::GameSceneFixture {};

TEST_F(MoveAdvisorTest, ItPicksTheDropThatCompletesElseGathersMostAndSkipsLockedGroups) {
    // Two weak on (0, 0), one strong on (3, 0), an empty middle.
    Start(4, 1, 3);
    Refill(0, {Weak(), Weak()});
    Refill(1, {Strong()});
    DragToTile(0, 0, 0);
    DragToTile(1, 3, 0);
    run.Seconds(3.5f);
    struct Case {
        const char* what;
        Kinds group0, group1, group2;
        int locked; // a group that may not be dragged, or -1
        int group;
        engine::Vector2Int tile;
        Reason reason;
        int gathered;
    };
    // clang-format off
    const Case cases[] = {
        {"two weak complete the pair on (0, 0), whatever gathers elsewhere",
         {Strong(), Strong()}, {Weak(), Weak()}, {Normal()}, -1, 1, {1, 0}, Reason::Completes, 4},
        {"the most eggs brought together wins",
         {Strong()}, {Weak()}, {Normal()}, -1, 1, {1, 0}, Reason::Gathers, 3},
        {"a locked group is not offered",
         {Strong()}, {Weak()}, {Normal()}, 1, 0, {2, 0}, Reason::Gathers, 2},
        {"equal gains go to the first group met",
         {Weak()}, {Weak()}, {Normal()}, -1, 0, {1, 0}, Reason::Gathers, 3},
        {"no kind in common: the first empty tile, not a good move",
         {Normal()}, {Normal(), Normal()}, {Normal()}, -1, 0, {1, 0}, Reason::AnyEmpty, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The advised move is not dragged here, so (0, 0) and (3, 0) keep their eggs and the two
        // middle tiles stay empty from case to case.
        Refill(0, c.group0);
        Refill(1, c.group1);
        Refill(2, c.group2);
        // Sets the lock on all three groups each time, so the group locked for one case is free
        // again in the next; -1 matches no group.
        for (int g = 0; g < 3; ++g)
            Group(g).Lock(g == c.locked);
        std::optional<MoveAdvisor::Move> move = MoveAdvisor::Best();
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->group, c.group);
        EXPECT_EQ(move->tile, c.tile);
        EXPECT_EQ(move->reason, c.reason);
        // Eggs in the group plus those of its kind beside the tile: one Weak on (1, 0) next to the
        // two on (0, 0) gives 3, one Strong on (2, 0) next to the one on (3, 0) gives 2.
        EXPECT_EQ(move->gathered, c.gathered);
        EXPECT_EQ(move->IsGood(), c.reason != Reason::AnyEmpty);
    }
}

TEST_F(MoveAdvisorTest, ItsPickIsADropTheBoardTakesUntilTheBoardIsFull) {
    Start(3, 2, 3);
    int taken = 0;
    for (int round = 0; round < 12; ++round) {
        std::optional<MoveAdvisor::Move> move = MoveAdvisor::Best();
        // No move to offer is a valid answer; the wait lets the game run on and still uses up one
        // of the twelve rounds.
        if (!move) {
            run.Seconds(1);
            continue;
        }
        ASSERT_TRUE(TileAt(move->tile.x, move->tile.y).IsEmpty());
        ASSERT_FALSE(Group(move->group).IsLocked());
        const int before = parts.Groups->MoveCount();
        DragToTile(move->group, move->tile.x, move->tile.y);
        // A refused drop would leave the count where it was, so a rise of exactly one shows that
        // this drag was accepted.
        EXPECT_EQ(parts.Groups->MoveCount(), before + 1) << "round " << round;
        taken += parts.Groups->MoveCount() - before;
        run.Seconds(1.5f);
    }
    // Without this the test would pass even if Best offered nothing in all twelve rounds.
    EXPECT_GT(taken, 4);
}

} // namespace
