// The spawner: random fills by the groups' luck weights, and the out-of-moves
// check after each batch of sort tasks.
#include "GameSceneFixture.h"
#include "game/board/SortElement.h"

namespace {

class ContainerGroupManagerTest : public testsupport::GameSceneFixture {
protected:
    ContainerGroupManagerTest() {
        // Subscribed before a test calls Start, so a report raised while the scene is being built
        // would be counted too.
        Clutchbound::Gameplay::GameEvents::Current().OutOfMovesReported.Add([this] { ++outOfMoves; });
    }

    // Edits the content the scene is built from. The test that uses it calls it before Start, so
    // that the first nests are drawn with these weights as well.
    void SetWeights(float weak, float normal, float strong) {
        for (auto& slot : content.Groups) {
            slot.Config.WeakElementLuckWeight = weak;
            slot.Config.NormalElementLuckWeight = normal;
            slot.Config.StrongElementLuckWeight = strong;
        }
    }
    // The kinds of every egg in every group's nest.
    std::vector<const ElementType*> GroupEggs() {
        // A group whose nest has been placed has a null container and adds nothing, so an empty
        // result can also mean that every group is refilling.
        std::vector<const ElementType*> kinds;
        for (ContainerGroup* group : parts.GroupList)
            if (Clutchbound::Gameplay::SortContainer* nest = group->PointerContainer())
                for (auto* egg : nest->Elements())
                    kinds.push_back(egg->Type());
        return kinds;
    }
    // Lets the placing tween, the sorting and the check after the batch run.
    // Frames, not game seconds: the no-moves panel stops game time.
    void Settle() { run.Frames(120); }

    int outOfMoves = 0;
};

struct WeightCase {
    float weak, normal, strong;
    int kind; // 0 weak, 1 normal, 2 strong
    friend void PrintTo(const WeightCase& c, std::ostream* os) {
        *os << "weights (" << c.weak << ", " << c.normal << ", " << c.strong << ")";
    }
};

class LuckWeightTest : public ContainerGroupManagerTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(LuckWeightTest, FreshNestsDrawOnlyTheKindThatHasAllTheWeight) {
    const WeightCase c = GetParam();
    SetWeights(c.weak, c.normal, c.strong);
    Start(3, 1);
    // The kind number doubles as an index into the spawner's element list; the next check pins
    // that order as weak, normal, strong.
    const ElementType* only = parts.Groups->Elements()[static_cast<std::size_t>(c.kind)];
    EXPECT_EQ(only, (std::vector<const ElementType*>{Weak(), Normal(),
                                                     Strong()})[static_cast<std::size_t>(c.kind)]);
    // The eggs are read before each Spawn, so the first round covers the nests made by Start and
    // later rounds the ones that replaced them.
    for (int round = 0; round < 30; ++round) {
        for (const ElementType* kind : GroupEggs())
            EXPECT_EQ(kind->Name(), only->Name());
        parts.Groups->Spawn();
        run.Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, LuckWeightTest,
                         ::testing::Values(WeightCase{1, 0, 0, 0}, WeightCase{0, 1, 0, 1},
                                           WeightCase{0, 0, 1, 2}));

TEST_F(ContainerGroupManagerTest, AFreshNestHoldsOneToThreeEggsMostlyTwo) {
    Start(3, 1);
    // Indexed by egg count. Slots 0 and 4 exist to prove that empty nests and nests of four do not
    // occur.
    int counts[5] = {};
    for (int round = 0; round < 400; ++round) {
        parts.Groups->Spawn();
        run.Step();
        // The container is used without a null check: no nest is dragged away in this test, and
        // each group must hold one after Spawn.
        for (ContainerGroup* group : parts.GroupList)
            ++counts[group->PointerContainer()->ElementCount()];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[4], 0);
    // 400 rounds of 3 groups give 1200 nests. The shares are the widths between the marks at 0.2
    // and 0.9: 0.2, then 0.7, then 0.1.
    EXPECT_NEAR(counts[1] / 1200.0, 0.2, 0.04);
    EXPECT_NEAR(counts[2] / 1200.0, 0.7, 0.04);
    EXPECT_NEAR(counts[3] / 1200.0, 0.1, 0.03);
}

TEST_F(ContainerGroupManagerTest, AFullGridIsReportedOnceAfterTheBatchThatFilledIt) {
    Start(3, 1);
    // Three different kinds, so neighbours have nothing to sort together and the grid stays full.
    Refill(0, {Weak()});
    Refill(1, {Normal()});
    Refill(2, {Strong()});
    DragToTile(0, 0, 0);
    DragToTile(1, 1, 0);
    Settle();
    EXPECT_EQ(outOfMoves, 0);
    DragToTile(2, 2, 0);
    // Not while the last nest grows and sorts: only after its batch.
    run.Seconds(0.2f);
    EXPECT_EQ(outOfMoves, 0);
    Settle();
    EXPECT_EQ(outOfMoves, 1);
    EXPECT_TRUE(log.Contains("Out of moves"));
    // The grid is still full during these frames, so a check that repeated its report would push
    // the count to 2.
    run.Frames(300);
    EXPECT_EQ(outOfMoves, 1);
}

TEST_F(ContainerGroupManagerTest, AnEmptyTileWithEveryGroupRefillingIsNoReport) {
    Start(3, 1, 2);
    Refill(0, {Weak()});
    Refill(1, {Strong()});
    // Tiles 0 and 2 are taken and tile 1 stays free. Settle lasts about 2 seconds, less than the 3
    // second refresh cooldown, so both groups are still empty when they are checked.
    DragToTile(0, 0, 0);
    DragToTile(1, 2, 0);
    Settle();
    EXPECT_FALSE(parts.GroupList[0]->HasContainer());
    EXPECT_FALSE(parts.GroupList[1]->HasContainer());
    EXPECT_EQ(outOfMoves, 0);
}

TEST_F(ContainerGroupManagerTest, FillingTheLastTileWithACompletingDropIsNoReport) {
    Start(3, 1);
    Refill(0, {Normal()});
    Refill(1, {Weak()});
    // Three Weak eggs here and one on tile 2 make the four that complete a nest.
    Refill(2, {Weak(), Weak(), Weak()});
    DragToTile(0, 0, 0);
    DragToTile(1, 2, 0);
    Settle();
    // For a moment all three tiles are occupied. A check made at the drop would report a lost
    // game, while one made after the sorting finds free tiles.
    DragToTile(2, 1, 0);
    Settle();
    EXPECT_TRUE(TileAt(1, 0).IsEmpty()); // completed and cleared
    EXPECT_TRUE(TileAt(2, 0).IsEmpty()); // drained and cleared
    EXPECT_EQ(outOfMoves, 0);
}

TEST_F(ContainerGroupManagerTest, ANestStillGrowingWhenAnEarlierBatchEndsIsNoFalseReport) {
    Start(3, 1);
    Refill(0, {Weak()});
    DragToTile(0, 1, 0);
    Settle();
    Refill(0, {Strong()});
    Refill(1, {Weak(), Weak(), Weak()});
    // The strong nest's batch ends while the last nest still grows onto the
    // last tile: the grid reads full then, but that nest completes the weak one.
    DragToTile(0, 0, 0);
    run.Seconds(0.2f);
    DragToTile(1, 2, 0);
    Settle();
    EXPECT_TRUE(TileAt(1, 0).IsEmpty()); // completed and cleared
    EXPECT_TRUE(TileAt(2, 0).IsEmpty()); // drained and cleared
    EXPECT_EQ(outOfMoves, 0);
    EXPECT_FALSE(log.Contains("Out of moves"));
    EXPECT_EQ(parts.Grid->PlacingCount(), 0);
}

} // namespace
