// Nests and eggs are kept for reuse: one that has been played with must
// come back exactly as a new one, and a board played with reused nests must
// play exactly as one played with new nests.
#include "BoardFixture.h"
#include "engine/audio/FeedbackPlayer.h"
#include "engine/scene/ObjectPool.h"

#include <functional>

namespace board_test {
namespace {

using Strings = std::vector<std::string>;

// Turns nests and eggs into lists of text lines, so that two objects, or two whole games, can be
// compared with one equality check and a failure shows the line that differs. The first test sets
// a nest and an egg taken from the pools beside ones instantiated directly from the same
// templates. The second checks that references and tiles let go of a nest whose life has ended.
// The third plays the same moves twice, the second time with the nests parked by the first, and
// compares the records.
std::string Text(engine::Vector3 v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// What a player or the board can see of an object and its renderer.
void Describe(Strings& out, const std::string& what, const engine::GameObject& go) {
    // Local values are used because the compared eggs hang under different nests; their world
    // positions may differ without either being wrong.
    const engine::Transform& t = go.GetTransform();
    out.push_back(what + " name " + go.Name() + (go.ActiveSelf() ? " active" : " inactive"));
    out.push_back(what + " at " + Text(t.LocalPosition()) + " turned " + std::to_string(t.LocalRotation()) +
                  " scaled " + Text(t.LocalScale()) + " children " + std::to_string(t.ChildCount()));
    // Renderer and feedback player are optional: an object lacking one adds no line, so a
    // component present on one side alone also shows as a difference.
    if (auto* r = go.GetComponent<engine::SpriteRenderer>()) {
        const engine::Color c = r->Color();
        out.push_back(what + " sprite " + (r->Sprite() ? r->Sprite()->Name() : "none") + " colour " +
                      std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                      std::to_string(c.a) + " layer " + std::to_string(r->SortingLayerID()) + " order " +
                      std::to_string(r->SortingOrder()) + (r->Enabled() ? " on" : " off"));
    }
    if (auto* feedback = go.GetComponent<engine::FeedbackPlayer>())
        out.push_back(what + (feedback->IsPlaying() ? " playing" : " quiet") + " steps " +
                      std::to_string(feedback->Steps().size()));
}

// Needs to stand before the nest's overload, which calls it for each egg it holds.
Strings StateOf(const SortElement& egg) {
    Strings out;
    Describe(out, "egg", egg.GetGameObject());
    out.push_back(std::string("egg kind ") + (egg.Type() ? egg.Type()->Name() : "none") + " layer " +
                  SortingLayerName(egg.SortingLayer()) + " order " + std::to_string(egg.SortingOrder()));
    return out;
}

Strings StateOf(const SortContainer& nest) {
    Strings out;
    Describe(out, "nest", nest.GetGameObject());
    out.push_back(std::string("nest tile ") + (nest.Tile() ? nest.Tile()->GetGameObject().Name() : "none") +
                  " eggs " + std::to_string(nest.ElementCount()) + " layer " +
                  SortingLayerName(nest.SortingLayer()) + " order " + std::to_string(nest.SortingOrder()));
    // The slots are described as well, since a slot moved or rescaled during play would misplace
    // the eggs of the next life.
    for (std::size_t i = 0; i < nest.ElementPositions().size(); ++i)
        Describe(out, "slot " + std::to_string(i), nest.ElementPositions()[i]->GetGameObject());
    // An empty entry still gives a line, so a nest holding a null egg does not read the same as
    // one holding none.
    for (SortElement* egg : nest.Elements())
        for (const std::string& line : egg ? StateOf(*egg) : Strings{"egg gone"})
            out.push_back(line);
    return out;
}

using NestReuse = BoardFixture;

TEST_F(NestReuse, ANestAndAnEggPlayedWithComeBackAsNewOnes) {
    auto& nests = engine::ObjectPool<SortContainer>::Current();
    auto& eggs = engine::ObjectPool<SortElement>::Current();
    Build(2, 1);
    // How a nest can end its life, each leaving it changed in its own way.
    const std::vector<std::pair<std::string, std::function<SortContainer*()>>> lives = {
        {"completed and cleared from its tile",
         [&] {
             Put(1, 0, {&A});
             Drop(0, 0, {&A, &A, &A});
             // The nest is fetched before Settle, because once it has been completed and cleared
             // the tile no longer leads to it.
             SortContainer* nest = TileAt(0, 0)->Slot();
             Settle();
             return nest;
         }},
        {"lifted, refilled and dropped from its group",
         [&] {
             SortContainer* nest = FreshNest({&C, &B, &B}, false);
             // Order, scale and position are all changed by hand; any of them surviving the reuse
             // would show up in StateOf.
             nest->SetSortingOrder(10);
             nest->GetTransform().SetLocalScale({1.25f, 1.25f, 1});
             nest->GetTransform().SetLocalPosition({3, -2, 0});
             nest->Release();
             run.Step();
             return nest;
         }},
    };
    for (const auto& [life, play] : lives) {
        SCOPED_TRACE(life);
        SortContainer* used = play();
        EXPECT_GT(nests.ParkedCount(), 0u);
        SortContainer* again = SortContainer::Make(content.Nest().Template);
        // Comparing addresses proves that the pool handed back the played nest. Were it a newly
        // made one, the state check below would compare two new nests and prove nothing.
        ASSERT_EQ(again, used) << "the nest was not kept for reuse";
        // Instantiated straight from the template, past the pool, to serve as the measure of a new
        // nest.
        SortContainer* fresh = content.Nest().Template.Instantiate<SortContainer>();
        // Both nests live through the same frame before they are compared.
        run.Step();
        EXPECT_EQ(StateOf(*again), StateOf(*fresh));

        // An egg kept from that life, beside a new one, then both given a kind.
        ASSERT_GT(eggs.ParkedCount(), 0u);
        SortElement* keptEgg = eggs.Take(content.Egg(), again->ElementPositions()[0]);
        SortElement* newEgg = content.Egg().Instantiate<SortElement>(fresh->ElementPositions()[0]);
        run.Step();
        EXPECT_EQ(StateOf(*keptEgg), StateOf(*newEgg));
        // Neither life used D, so the kept egg has to take on a kind it did not have in that life,
        // and end up looking like the new one.
        keptEgg->Set(&D);
        newEgg->Set(&D);
        EXPECT_EQ(StateOf(*keptEgg), StateOf(*newEgg));

        // Ready for the next life: the board is left empty.
        eggs.ReturnNow(*keptEgg);
        // What was instantiated directly is destroyed, while the kept egg and nest go back to
        // their pools.
        engine::Destroy(&newEgg->GetGameObject());
        again->Release();
        engine::Destroy(&fresh->GetGameObject());
        run.Step();
    }
}

TEST_F(NestReuse, WhatHeldANestsOldLifeNoLongerReachesIt) {
    Build(2, 1);
    Put(1, 0, {&A});
    Drop(0, 0, {&A, &A, &A});
    engine::Ref<SortContainer> nest(TileAt(0, 0)->Slot());
    // The raw pointer is kept only to recognise the object later; the Ref is what should turn
    // empty when the life ends, even though the object itself is kept.
    SortContainer* used = nest.Get();
    std::vector<engine::Ref<SortElement>> itsEggs;
    // Gathered before Settle, while the nest still holds its eggs.
    for (SortElement* egg : used->Elements())
        itsEggs.emplace_back(egg);
    Settle();
    EXPECT_FALSE(nest);
    for (const auto& egg : itsEggs)
        EXPECT_FALSE(egg);
    // Taken again, it is a nest no tile holds and no sort task knows.
    ASSERT_EQ(SortContainer::Make(content.Nest().Template), used);
    // Taking the nest out again must not make it reappear on the tile it was completed on.
    EXPECT_TRUE(TileAt(0, 0)->IsEmpty());
    EXPECT_TRUE(TileAt(1, 0)->IsEmpty());
    EXPECT_EQ(used->ElementCount(), 0);
}

TEST_F(NestReuse, ABoardPlayedWithKeptNestsPlaysAsOnePlayedWithNewOnes) {
    Build(3, 2);
    auto play = [this] {
        // The fixture's lists are emptied first, or the second game's record would start with the
        // first game's events.
        handovers.clear();
        clears.clear();
        combos.clear();
        summons.clear();
        Put(2, 0, {&A, &C});
        Put(0, 0, {&B, &A});
        Put(1, 1, {&A, &B, &B});
        Drop(1, 0, {&A, &A, &B});
        Settle();
        Drop(0, 1, {&B, &C, &C});
        Settle();
        Drop(2, 1, {&C, &C, &A});
        Settle();
        // A copy, since the next game clears the list it came from.
        Strings record = handovers;
        for (const Strings* list : {&clears, &combos})
            record.insert(record.end(), list->begin(), list->end());
        // What is left on all six tiles joins the record, so a different final board is caught
        // even if the events agree.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (const std::string& slot : Slots(x, y))
                    record.push_back(std::to_string(x) + "," + std::to_string(y) + " " + slot);
        record.push_back(std::to_string(summons.size()) + " summons");
        // Clearing the grid empties the board for the next game and lets the remaining nests go
        // back to the pool before they are counted.
        grid->ClearGrid();
        Settle();
        return record;
    };
    const Strings withNewNests = play();
    auto& nests = engine::ObjectPool<SortContainer>::Current();
    const std::size_t kept = nests.ParkedCount();
    ASSERT_GT(kept, 0u);
    const Strings withKeptNests = play();
    // Order counts as well as content: the same handovers in another sequence would fail.
    EXPECT_EQ(withKeptNests, withNewNests);
    // Every nest of the second game came from the pool.
    EXPECT_EQ(nests.ParkedCount(), kept);
    // The game moved eggs and completed nests.
    EXPECT_NE(std::find(withNewNests.begin(), withNewNests.end(), "1 summons"), withNewNests.end())
        << ::testing::PrintToString(withNewNests);
    // Guards against two nearly empty records passing as equal.
    EXPECT_GT(withNewNests.size(), 30u);
}

} // namespace
} // namespace board_test
