/*
 * Exercises a four-slot nest through its whole life: filling, listing kinds, handing eggs over,
 * settling arrivals, draining and binding to a tile. MoveEggTo changes which nest owns an egg at
 * once but leaves it where it was on screen; Align, run as a routine over several frames, then
 * slides it into its slot. Tests of the handover rules use loose nests, while those that run Align
 * place nests on a built board. Timings are counted in frames, at 60 to the second.
 */
#include "BoardFixture.h"
#include "engine/scene/Transform.h"

namespace board_test {
namespace {

using Strings = std::vector<std::string>;

struct NestOperations : BoardFixture {
    SortContainer* LooseNest(std::vector<const ElementType*> eggs, bool asGiven = true) {
        SortContainer* nest = FreshNest(eggs, asGiven);
        return nest;
    }
    // Reads the nest's own egg list, which has no entries for free slots, whereas SlotsOf shows
    // each slot with "-" for a free one. The two can differ in order as well.
    static Strings ListOf(const SortContainer& nest) {
        Strings out;
        for (SortElement* egg : nest.Elements())
            out.push_back(egg->Type()->Name());
        return out;
    }
    // Runs the nest's Align and answers the frames it took.
    int TimeAlign(SortContainer& nest) {
        // A frame count is never negative, so -1 can stand for an Align that has not finished.
        int end = -1;
        // The routine and the pointer come in as parameters because a coroutine copies its
        // parameters into its own frame, while captures would stay in the lambda object.
        auto watch = [](engine::Routine align, int* end) -> engine::Routine {
            co_await align;
            *end = static_cast<int>(engine::Time::FrameCount());
        };
        const int start = Frame();
        nest.StartRoutine(watch(nest.Align(), &end));
        run.Until([&end] { return end >= 0; }, 600);
        return end - start;
    }
};

TEST_F(NestOperations, SpawnLaysTheEggsOutByKindNameAboveTheNest) {
    SortContainer* nest = LooseNest({}, true);
    nest->SetSortingLayer(SortingLayers::ActiveNest);
    nest->SetSortingOrder(5);
    nest->Spawn({&C, &A, &C});
    EXPECT_EQ(SlotsOf(*nest), (Strings{"A", "C", "C", "-"}));
    std::vector<int> orders;
    for (SortElement* egg : nest->Elements()) {
        orders.push_back(egg->SortingOrder());
        EXPECT_EQ(egg->SortingLayer(), SortingLayers::ActiveNest);
        EXPECT_EQ(egg->SpriteRenderer()->SortingLayerName(), "ActiveNest");
    }
    // Each egg is drawn at the nest's order plus its slot plus one: 5 + 0 + 1 = 6 for the first,
    // so all eggs lie above the nest itself.
    EXPECT_EQ(orders, (std::vector<int>{6, 7, 8}));
    // A nest that holds eggs is not filled again.
    nest->Spawn({&B});
    EXPECT_EQ(SlotsOf(*nest), (Strings{"A", "C", "C", "-"}));
}

TEST_F(NestOperations, SpawnWithMoreEggsThanSlotsKeepsTheFirstFourAndSaysSo) {
    SortContainer* nest = LooseNest({}, true);
    // Sorting comes before the cut: by name the five are A, A, B, C, D, so D is dropped although
    // it was asked for first.
    nest->Spawn({&D, &C, &B, &A, &A});
    EXPECT_EQ(SlotsOf(*nest), (Strings{"A", "A", "B", "C"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (Strings{"A nest has 4 slots; 5 eggs were asked for, the rest are left out"}));
}

TEST_F(NestOperations, KindsAreListedByFirstAppearanceAndCompletionNeedsFourOfOne) {
    struct Case {
        std::vector<const ElementType*> eggs;
        Strings kinds, ordered;
        bool full, completed;
    } cases[] = {
        {{&A, &A, &A, &A}, {"A"}, {"A"}, true, true},
        {{&B, &A, &A, &B}, {"B", "A"}, {"B", "A"}, true, false},
        {{&B, &A, &A}, {"B", "A"}, {"A", "B"}, false, false},
        {{}, {}, {}, false, false},
    };
    auto names = [](const std::vector<const ElementType*>& kinds) {
        Strings out;
        for (const ElementType* kind : kinds)
            out.push_back(kind->Name());
        return out;
    };
    for (const Case& c : cases) {
        SortContainer* nest = LooseNest(c.eggs);
        SCOPED_TRACE(::testing::PrintToString(SlotsOf(*nest)));
        EXPECT_EQ(names(nest->ElementTypes()), c.kinds);
        // The ordered list goes by count, not by name: two A come before one B, but at two each B
        // stays ahead because it appeared first.
        EXPECT_EQ(names(nest->OrderedElementTypes()), c.ordered);
        EXPECT_EQ(nest->IsFull(), c.full);
        EXPECT_EQ(nest->IsCompleted(), c.completed);
        EXPECT_EQ(nest->EmptyCount(), 4 - static_cast<int>(c.eggs.size()));
    }
}

TEST_F(NestOperations, MoveEggToHandsTheLastEggOfTheKindToTheFirstFreeSlotWhereItStays) {
    SortContainer* donor = LooseNest({&A, &B, &A});
    SortContainer* receiver = LooseNest({&C});
    donor->GetTransform().SetPosition({-2, 0, 0});
    receiver->GetTransform().SetPosition({2, 0, 0});
    // Kind A sits in slots 0 and 2, so the egg in slot 2 is the one that must go. Its pointer is
    // taken now because the donor's list no longer holds it after the move.
    SortElement* last = donor->Elements()[2];
    const engine::Vector3 onScreen = last->GetTransform().Position();
    ASSERT_TRUE(donor->MoveEggTo(*receiver, &A));
    EXPECT_EQ(SlotsOf(*donor), (Strings{"A", "B", "-", "-"}));
    EXPECT_EQ(SlotsOf(*receiver), (Strings{"C", "A", "-", "-"}));
    EXPECT_EQ(receiver->Elements().back(), last);
    // The nests stand four units apart, so an egg that jumped to its new slot on changing parent
    // would show here. The slide home is left to Align.
    EXPECT_EQ(last->GetTransform().Position(), onScreen);
    EXPECT_EQ(last->GetTransform().Parent(), receiver->ElementPositions()[1]);
}

// Each case leaves only one reason to refuse: the first donor does have an A, and the second
// receiver has three free slots.
TEST_F(NestOperations, MoveEggToRefusesAFullReceiverOrAMissingKindAndChangesNothing) {
    struct Case {
        const char* why;
        std::vector<const ElementType*> donor, receiver;
        const ElementType* kind;
    } cases[] = {
        {"receiver holds four", {&A}, {&B, &B, &C, &C}, &A},
        {"donor lacks the kind", {&A, &B}, {&C}, &D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SortContainer* donor = LooseNest(c.donor);
        SortContainer* receiver = LooseNest(c.receiver);
        const Strings before = SlotsOf(*donor), receiverBefore = SlotsOf(*receiver);
        EXPECT_FALSE(donor->MoveEggTo(*receiver, c.kind));
        EXPECT_EQ(SlotsOf(*donor), before);
        EXPECT_EQ(SlotsOf(*receiver), receiverBefore);
    }
    EXPECT_TRUE(handovers.empty());
}

TEST_F(NestOperations, AlignSlidesArrivedEggsInATenthApartThenWaitsForTheLastSlide) {
    Build(2, 1);
    Put(0, 0, {&B, &A, &A});
    Put(1, 0, {&C});
    SortContainer* donor = TileAt(0, 0)->Slot();
    SortContainer* receiver = TileAt(1, 0)->Slot();
    receiver->SetSortingOrder(3);
    ASSERT_TRUE(donor->MoveEggTo(*receiver, &A));
    ASSERT_TRUE(donor->MoveEggTo(*receiver, &B));
    // Two arrivals: 0.1 s each, then the remaining 0.2 s of the last slide.
    EXPECT_EQ(TimeAlign(*receiver), 24);
    EXPECT_EQ(SlotsOf(*receiver), (Strings{"C", "A", "B", "-"}));
    EXPECT_EQ(ListOf(*receiver), (Strings{"A", "B", "C"})); // by name; the slots stay
    for (SortElement* egg : receiver->Elements()) {
        EXPECT_EQ(egg->GetTransform().LocalPosition(), engine::Vector3{});
        EXPECT_EQ(egg->GetTransform().LocalScale(), engine::Vector3::One());
        EXPECT_EQ(egg->SortingLayer(), SortingLayers::Nest);
    }
    // The arrivals take the order of their slot; the egg that never moved keeps its own.
    EXPECT_EQ(receiver->Elements()[0]->SortingOrder(), 3 + 1 + 1);
    // List positions are not slots here: entry 1 is B, which sits in slot 2 and so gets 3 + 2 + 1
    // = 6. C comes last in the list but sits in slot 0, giving 4.
    EXPECT_EQ(receiver->Elements()[1]->SortingOrder(), 3 + 2 + 1);
    EXPECT_EQ(receiver->Elements()[2]->SortingOrder(), 3 + 0 + 1);
    // A nest that received nothing is done after one frame.
    EXPECT_EQ(TimeAlign(*donor), 1);
}

TEST_F(NestOperations, AnArrivalThatLeavesWhileAlignWaitsStillLetsTheNextOneSlideHome) {
    Build(3, 1);
    Put(0, 0, {&A, &B});
    Put(1, 0, {&C});
    Put(2, 0, {&D});
    SortContainer* donor = TileAt(0, 0)->Slot();
    SortContainer* receiver = TileAt(1, 0)->Slot();
    SortContainer* other = TileAt(2, 0)->Slot();
    ASSERT_TRUE(donor->MoveEggTo(*receiver, &A));
    ASSERT_TRUE(donor->MoveEggTo(*receiver, &B));
    receiver->StartRoutine(receiver->Align());
    // One step lets Align begin with A, so the egg is taken away while the routine is waiting on
    // it.
    run.Step();
    // The first arrival slides; meanwhile it leaves again for another nest,
    // and the walk still reaches the second arrival behind it.
    ASSERT_TRUE(receiver->MoveEggTo(*other, &A));
    run.Seconds(1);
    // Slot 1 stays free after A leaves; B settles in slot 2, where it arrived, and does not close
    // the gap.
    EXPECT_EQ(SlotsOf(*receiver), (Strings{"C", "-", "B", "-"}));
    EXPECT_EQ(SlotsOf(*other), (Strings{"D", "A", "-", "-"}));
    for (SortElement* egg : receiver->Elements()) {
        EXPECT_EQ(egg->GetTransform().LocalPosition(), engine::Vector3{});
        EXPECT_EQ(egg->SortingLayer(), SortingLayers::Nest);
    }
}

TEST_F(NestOperations, AlignOfAnEmptyNestClearsItsTileWithoutSummoning) {
    Build(1, 1);
    Put(0, 0, {});
    // The nest is destroyed during this test, and the Ref turns false when that happens, which the
    // second wait below relies on.
    engine::Ref<SortContainer> nest(TileAt(0, 0)->Slot());
    _origin = Frame();
    nest->StartRoutine(nest->Align());
    run.Until([this] { return TileAt(0, 0)->IsEmpty(); });
    // An empty nest still occupies its tile until the clear, 18 frames or 0.3 s after Align
    // starts. The nest object outlives that clear by 17 more frames.
    EXPECT_EQ(Since(), 18);
    EXPECT_EQ(clears, (Strings{"Tile (0, 0) drained @18"}));
    run.Until([&nest] { return !nest; });
    EXPECT_EQ(Since(), 35);
    EXPECT_TRUE(summons.empty());
}

TEST_F(NestOperations, ADrainedNestLeavesTheNextNestOnItsTileAlone) {
    // The tile is cleared under the drained nest and takes a new nest before
    // the drained nest's own clear comes due.
    Build(1, 1);
    Put(0, 0, {});
    SortContainer* drained = TileAt(0, 0)->Slot();
    drained->StartRoutine(drained->Align());
    // Five frames is well short of the 18 at which a drained nest clears its tile, so that clear
    // is still pending when the new nest arrives.
    run.Frames(5);
    grid->ClearGrid();
    Put(0, 0, {&A});
    SortContainer* next = TileAt(0, 0)->Slot();
    // By now 45 frames have passed, beyond both the clear at 18 and the drained nest's end at 35,
    // so a late clear would have removed the new nest.
    run.Frames(40);
    EXPECT_EQ(TileAt(0, 0)->Slot(), next);
    EXPECT_EQ(Slots(0, 0), (Strings{"A", "-", "-", "-"}));
}

TEST_F(NestOperations, BindSeatsTheNestOnTheTileCentreOnTheNestLayer) {
    Build(2, 1);
    SortContainer* nest = LooseNest({&A, &B});
    nest->SetSortingLayer(SortingLayers::ActiveNest);
    // Starting far from the tile and on another layer makes sure that the position and layer
    // checked below come from Bind.
    nest->GetTransform().SetPosition({7, 7, 0});
    Tile* tile = TileAt(1, 0);
    nest->Bind(*tile);
    EXPECT_EQ(nest->Tile(), tile);
    EXPECT_EQ(nest->GetTransform().Parent(), &tile->GetTransform());
    EXPECT_EQ(nest->GetTransform().Position(), tile->GetTransform().Position());
    EXPECT_EQ(nest->SortingLayer(), SortingLayers::Nest);
    for (SortElement* egg : nest->Elements())
        EXPECT_EQ(egg->SortingLayer(), SortingLayers::Nest);
}

} // namespace
} // namespace board_test
