#include "game/board/GridSorter.h"

#include "BoardFixture.h"
#include "engine/audio/SoundManager.h"

#include <algorithm>

namespace board_test {
namespace {

using Strings = std::vector<std::string>;

// A nest dropped at frame 0 grows for 0.3 s; its sort task starts 20 frames later.
constexpr int kTaskStart = 20;

// Stands in for a kind's fighter record: only its identity is compared.
const MinionConfig* MinionToken(const void* tag) {
    return static_cast<const MinionConfig*>(tag);
}

using EggSorting = BoardFixture;

TEST_F(EggSorting, ANestWithoutNeighboursOfItsKindsMovesNothingAndItsTaskEndsAtOnce) {
    Build(3, 1);
    Put(1, 0, {&C});
    Drop(0, 0, {&A, &B});
    run.Until([this] { return batchEnds == 1; });
    EXPECT_EQ(Since(), kTaskStart + 1); // the batch ends a frame after the task
    Settle();
    EXPECT_TRUE(handovers.empty());
    EXPECT_EQ(Slots(0, 0), (Strings{"A", "B", "-", "-"}));
    EXPECT_EQ(Slots(1, 0), (Strings{"C", "-", "-", "-"}));
}

TEST_F(EggSorting, APlacedNestIsPreferredAmongNestsOfEquallyManyKinds) {
    // P [A, A, B] and its only neighbour Q [A, C]: P asks for one A and gets Q's.
    Build(2, 1);
    Put(1, 0, {&A, &C});
    Drop(0, 0, {&A, &A, &B});
    Settle();
    EXPECT_EQ(handovers, (Strings{"Tile (1, 0) > Tile (0, 0) A @20"}));
    EXPECT_EQ(Slots(0, 0), (Strings{"A", "A", "B", "A"}));
    EXPECT_EQ(Slots(1, 0), (Strings{"-", "C", "-", "-"}));
    EXPECT_FALSE(TileAt(0, 0)->IsCompleted());
    EXPECT_TRUE(clears.empty());
    // The list is tidied by kind name; the eggs keep their slots.
    std::vector<std::string> listOrder;
    for (SortElement* egg : TileAt(0, 0)->Slot()->Elements())
        listOrder.push_back(egg->Type()->Name());
    EXPECT_EQ(listOrder, (Strings{"A", "A", "A", "B"}));
}

TEST_F(EggSorting, ACompletedNestIsClearedThreeTenthsAfterItsFillingAndSummonsItsKind) {
    // P [A, A, A] and its only neighbour Q [A].
    char minionOfA = 0;
    A.SetMinion(MinionToken(&minionOfA));
    Build(2, 1);
    Put(1, 0, {&A});
    engine::SoundManager::ClearPlayed();
    Drop(0, 0, {&A, &A, &A});
    engine::Ref<SortContainer> nestOfP(TileAt(0, 0)->Slot());
    const int t = kTaskStart;
    run.Until([this] { return batchEnds == 1; });
    EXPECT_EQ(handovers, (Strings{"Tile (1, 0) > Tile (0, 0) A @" + std::to_string(t)}));
    // Q empties at 0 s and is cleared at 0.3 s, P at 0.6 s; the task ends then
    // and the out-of-moves check follows a frame later.
    EXPECT_EQ(clears, (Strings{"Tile (1, 0) drained @" + std::to_string(t + 18),
                               "Tile (0, 0) completed @" + std::to_string(t + 36)}));
    EXPECT_EQ(combos, (Strings{"Tile (0, 0) combo 0 @" + std::to_string(t + 36)}));
    EXPECT_EQ(Since(), t + 37);
    ASSERT_EQ(summons.size(), 1u);
    EXPECT_EQ(summons[0].frame, t + 36);
    EXPECT_EQ(summons[0].minion, MinionToken(&minionOfA));
    EXPECT_EQ(summons[0].at, TileAt(0, 0)->GetTransform().Position());
    EXPECT_TRUE(TileAt(0, 0)->IsEmpty());
    EXPECT_TRUE(TileAt(1, 0)->IsEmpty());
    // The egg's arrival effect, then the tile's completion effect.
    Strings sounds;
    for (const auto& played : engine::SoundManager::Played())
        sounds.push_back(played.clip);
    EXPECT_EQ(sounds, (Strings{"nest_place", "nest_complete"}));
    // The completed nest shrinks for 0.3 s and is then gone with its eggs.
    run.Until([&nestOfP] { return !nestOfP; });
    EXPECT_EQ(Since(), t + 53); // destroyed at the end of the frame its shrink completes
}

TEST_F(EggSorting, AnOverflowingDonorPushesAlongTheWayAndIsCreditedWhatItPromised) {
    // R0 [A] placed; N [A, B, C] beside it; M [A, A, A] beside N only.
    Build(3, 1);
    Put(1, 0, {&A, &B, &C});
    Put(2, 0, {&A, &A, &A});
    Drop(0, 0, {&A});
    Settle();
    EXPECT_EQ(log.Texts(), (Strings{"Tile (1, 0) requested 2 A from Tile (2, 0)", "2 > 1"}));
    // M pushes one A to N (now full), its own send is refused, then N sends two A to R0.
    EXPECT_EQ(handovers, (Strings{"Tile (2, 0) > Tile (1, 0) A @20", "Tile (1, 0) > Tile (0, 0) A @39",
                                  "Tile (1, 0) > Tile (0, 0) A @39"}));
    EXPECT_EQ(Slots(0, 0), (Strings{"A", "A", "A", "-"}));
    EXPECT_EQ(Slots(1, 0), (Strings{"-", "B", "C", "-"}));
    EXPECT_EQ(Slots(2, 0), (Strings{"A", "A", "-", "-"}));
    EXPECT_TRUE(clears.empty());
}

TEST_F(EggSorting, ADeeperDonorSendsBeforeItsRequester) {
    // M [A, A] tops N [A] up before N sends on to P [A].
    Build(3, 1);
    Put(1, 0, {&A});
    Put(2, 0, {&A, &A});
    Drop(0, 0, {&A});
    Settle();
    // Two eggs slide into N in 0.1 x 2 + 0.2 s; three into P in 0.5 s.
    EXPECT_EQ(handovers, (Strings{"Tile (2, 0) > Tile (1, 0) A @20", "Tile (2, 0) > Tile (1, 0) A @20",
                                  "Tile (1, 0) > Tile (0, 0) A @44", "Tile (1, 0) > Tile (0, 0) A @44",
                                  "Tile (1, 0) > Tile (0, 0) A @44"}));
    EXPECT_EQ(clears,
              (Strings{"Tile (2, 0) drained @38", "Tile (1, 0) drained @62", "Tile (0, 0) completed @92"}));
}

TEST_F(EggSorting, KindsAreTakenByRegionTotalThenFewestInThePlacedNestThenName) {
    // Each case on its own row, with an empty row between: left Q1, placed P in
    // the middle, right Q2. Its first hand-over shows which kind went first:
    // A fills Q1, B fills Q2.
    struct Case {
        const char* why;
        std::vector<const ElementType*> placed, left, right;
        const char* firstKind;
    } cases[] = {
        {"more B in its region", {&A, &B}, {&A}, {&B, &B, &B}, "B"},
        {"equal totals, fewer B in P", {&A, &A, &B}, {&A}, {&B, &B}, "B"},
        {"equal totals and counts, A by name", {&B, &A}, {&A}, {&B}, "A"},
    };
    Build(3, 5);
    for (int row = 0; row < 3; ++row) {
        Put(0, 2 * row, cases[row].left);
        Put(2, 2 * row, cases[row].right);
        DropAsGiven(1, 2 * row, cases[row].placed);
    }
    Settle();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(cases[row].why);
        const std::string from = "Tile (1, " + std::to_string(2 * row) + ") > ";
        auto first = std::find_if(handovers.begin(), handovers.end(),
                                  [&from](const std::string& h) { return h.rfind(from, 0) == 0; });
        ASSERT_NE(first, handovers.end());
        const bool a = std::string(cases[row].firstKind) == "A";
        EXPECT_EQ(first->substr(0, first->find(" @")), from + "Tile (" + (a ? "0" : "2") + ", " +
                                                           std::to_string(2 * row) + ") " +
                                                           cases[row].firstKind);
    }
}

TEST_F(EggSorting, CompletionsOfOneTaskAreNumberedInTheOrderOfTheirClears) {
    // P [A, B] between Q1 [A, A, A] and Q2 [B, B, B]: Q1 takes P's A (combo 0),
    // then P, now holding only B, takes Q2's three B (combo 1).
    Build(3, 1);
    Put(0, 0, {&A, &A, &A});
    Put(2, 0, {&B, &B, &B});
    Drop(1, 0, {&A, &B});
    Settle();
    // Kind B starts in the frame Q1 is cleared; three eggs slide in 0.5 s, then 0.3 s to the clear.
    EXPECT_EQ(handovers, (Strings{"Tile (1, 0) > Tile (0, 0) A @20", "Tile (2, 0) > Tile (1, 0) B @56",
                                  "Tile (2, 0) > Tile (1, 0) B @56", "Tile (2, 0) > Tile (1, 0) B @56"}));
    EXPECT_EQ(combos, (Strings{"Tile (0, 0) combo 0 @56", "Tile (1, 0) combo 1 @104"}));
    EXPECT_EQ(summons.size(), 2u);
    EXPECT_EQ(batchEnds, 1);
}

TEST_F(EggSorting, NestsPlacedTogetherSortOneAfterTheOtherInOneBatch) {
    Build(4, 1);
    Put(1, 0, {&A});
    Put(2, 0, {&B});
    Drop(0, 0, {&A, &A, &A});
    Drop(3, 0, {&B, &B, &B});
    Settle();
    // The second task starts when the first has ended, at its completion.
    EXPECT_EQ(handovers, (Strings{"Tile (1, 0) > Tile (0, 0) A @20", "Tile (2, 0) > Tile (3, 0) B @56"}));
    EXPECT_EQ(combos, (Strings{"Tile (0, 0) combo 0 @56", "Tile (3, 0) combo 0 @92"}));
    EXPECT_EQ(batchEnds, 1);
}

TEST_F(EggSorting, ANestPlacedWhileATaskRunsJoinsItsBatch) {
    Build(4, 1);
    Put(1, 0, {&A});
    Drop(0, 0, {&A, &A, &A});
    run.Until([this] { return !handovers.empty(); });
    Put(2, 0, {&B});
    Drop(3, 0, {&B, &B, &B}); // placed 0 s into the first task, which takes 0.6 s
    Settle();
    EXPECT_EQ(combos.size(), 2u);
    EXPECT_EQ(batchEnds, 1);
}

using PriorityOrder = BoardFixture;

TEST_F(PriorityOrder, FewestKindsThenThePlacedTileThenMostOfTheKindThenRegionOrder) {
    Build(5, 1);
    Put(0, 0, {&A, &B});     // placed tile P: two kinds, one A
    Put(1, 0, {&A, &C, &C}); // two kinds, one A
    Put(2, 0, {&B, &A, &A}); // two kinds, two A
    Put(3, 0, {&A});         // one kind
    Put(4, 0, {});           // drained: no kind at all
    Tile* P = TileAt(0, 0);
    std::vector<Tile*> region{P, TileAt(1, 0), TileAt(2, 0), TileAt(3, 0), TileAt(4, 0)};
    EXPECT_EQ(GridSorter::OrderByPriority(region, P, &A),
              (std::vector<Tile*>{TileAt(4, 0), TileAt(3, 0), P, TileAt(2, 0), TileAt(1, 0)}));
    // Without a preferred tile, most A goes first and equal counts keep the region's order.
    EXPECT_EQ(GridSorter::OrderByPriority(region, nullptr, &A),
              (std::vector<Tile*>{TileAt(4, 0), TileAt(3, 0), TileAt(2, 0), P, TileAt(1, 0)}));
}

} // namespace
} // namespace board_test
