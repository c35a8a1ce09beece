#include "engine/scene/ObjectPool.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The pooled component: counts its lifecycle calls and keeps a field that
// play changes and parking puts back.
struct Pooled : Component {
    int awakes = 0, enables = 0, starts = 0, disables = 0, destroys = 0;
    int score = 0;
    int parked = 0;
    Vector3 enabledAt; // where it stood when it last woke
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        enabledAt = GetTransform().Position();
    }
    void Start() override { ++starts; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    void OnParked() {
        ++parked;
        score = 0;
    }
};

Template PooledTemplate(const std::string& name = "Pooled") {
    return Template(name,
                    [](GameObject& go) {
                        go.AddComponent<Pooled>();
                        GameObject::Create("Child", &go.GetTransform())
                            ->GetTransform()
                            .SetLocalPosition({0, 1, 0});
                    })
        .WithPlacement({1, 2, 0}, 30, {2, 2, 1});
}

Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

struct ObjectPools : ::testing::Test {
    HeadlessRunner run{1};
    Template original = PooledTemplate();
    ObjectPool<Pooled>& pool = ObjectPool<Pooled>::Current();
    GameObject* parentObject = GameObject::Create("Parent");
    Transform* parent = &parentObject->GetTransform();
};

TEST_F(ObjectPools, AReturnedCopyLeavesPlayWhereADestroyedOneWouldAndComesBackPlacedAsANewOne) {
    Pooled* first = pool.Take(original, parent);
    run.Step();
    first->score = 7;
    Transform& t = first->GetTransform();
    t.SetLocalPosition({9, 9, 0});
    t.SetLocalRotation(90);
    t.SetLocalScale({0, 0, 0});
    first->GetGameObject().SetName("Renamed");
    Ref<Pooled> stale(first);
    Ref<GameObject> staleChild(&t.GetChild(0)->GetGameObject());

    pool.Return(*first);
    // Until the frame's deferred destroys, as with Destroy.
    EXPECT_TRUE(stale);
    EXPECT_EQ(pool.ParkedCount(), 0u);
    run.Step();
    EXPECT_FALSE(stale);
    EXPECT_FALSE(staleChild);
    EXPECT_EQ(pool.ParkedCount(), 1u);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->disables, 1);
    EXPECT_EQ(first->destroys, 0);
    EXPECT_EQ(first->parked, 1);

    Pooled* again = pool.Take(original, parent);
    ASSERT_EQ(again, first);
    Pooled* fresh = original.Instantiate<Pooled>(parent);
    for (Pooled* copy : {again, fresh}) {
        const Transform& placed = copy->GetTransform();
        EXPECT_EQ(copy->GetGameObject().Name(), "Pooled");
        EXPECT_TRUE(copy->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(placed.Parent(), parent);
        EXPECT_EQ(placed.LocalPosition(), (Vector3{1, 2, 0}));
        EXPECT_EQ(placed.LocalRotation(), 30);
        EXPECT_EQ(placed.LocalScale(), (Vector3{2, 2, 1}));
        EXPECT_EQ(placed.ChildCount(), 1);
        EXPECT_EQ(copy->score, 0);
    }
    // It wakes once in its life, but starts again like the new copy.
    EXPECT_EQ(again->awakes, 1);
    EXPECT_EQ(again->enables, 2);
    run.Step();
    EXPECT_EQ(again->starts, 2);
    EXPECT_EQ(fresh->starts, 1);
}

TEST_F(ObjectPools, WhatHeldTheOldLifeLetsGo) {
    Pooled* copy = pool.Take(original, parent);
    run.Step();
    int steps = 0;
    copy->StartRoutine(Forever(&steps));
    bool completed = false;
    Tween move =
        Tweens::LocalMove(copy->GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tween child = Tweens::Scale(*copy->GetTransform().GetChild(0), 3.0f, 1.0f);
    pool.Return(*copy);
    run.Step();

    Pooled* again = pool.Take(original, parent);
    ASSERT_EQ(again, copy);
    const int stepsWhenParked = steps;
    // Take places the copy itself; what lies below is its class's to put back.
    const Vector3 childScale = again->GetTransform().GetChild(0)->LocalScale();
    for (int i = 0; i < 70; ++i)
        run.Step();
    // The routine stopped, the tweens ended silently: the new life stays put.
    EXPECT_EQ(steps, stepsWhenParked);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(again->GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(again->GetTransform().GetChild(0)->LocalScale(), childScale);
}

TEST_F(ObjectPools, ACopyGoesOnlyToItsOwnTemplateAndAReturnedCopyDestroyedMeanwhileIsGone) {
    Template other = PooledTemplate();
    Template copied = original; // a copy of a template is the same template
    Pooled* a = pool.Take(original, parent);
    Pooled* b = pool.Take(original, parent);
    pool.Return(*a);
    pool.Return(*b);
    Destroy(&b->GetGameObject()); // destroyed in the same frame: the destroy wins
    run.Step();
    EXPECT_EQ(pool.ParkedCount(), 1u);
    Pooled* fromOther = pool.Take(other, parent);
    EXPECT_NE(fromOther, a);
    EXPECT_EQ(pool.Take(copied, parent), a);

    // A parked copy destroyed while it waits (its holder, its scene) is not handed out.
    pool.ReturnNow(*a);
    Destroy(&a->GetTransform().Parent()->GetGameObject());
    run.Step();
    EXPECT_EQ(pool.ParkedCount(), 0u);
    Pooled* made = pool.Take(original, parent);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(made->awakes, 1);
}

TEST_F(ObjectPools, AReturnedCopyReadsAsDestroyingUntilItLeavesAndOneTakenAtAPointWakesThere) {
    Pooled* copy = pool.Take(original, parent);
    run.Step();
    pool.Return(*copy);
    // The rest of the frame sees it as it saw a destroyed one.
    EXPECT_TRUE(copy->GetGameObject().IsDestroying());
    pool.Return(*copy); // a second return is one
    run.Step();
    EXPECT_FALSE(copy->GetGameObject().IsDestroying());
    EXPECT_EQ(pool.ParkedCount(original), 1u);

    parent->SetPosition({10, 0, 0});
    Pooled* again = pool.Take(original, {3, 4, 0}, 45, parent);
    ASSERT_EQ(again, copy);
    Pooled* fresh = pool.Take(original, {3, 4, 0}, 45, parent);
    ASSERT_NE(fresh, copy);
    for (Pooled* taken : {again, fresh}) {
        // Placed before it woke, as Instantiate at a point places a new copy.
        EXPECT_EQ(taken->enabledAt, (Vector3{3, 4, 0}));
        EXPECT_EQ(taken->GetTransform().Position(), (Vector3{3, 4, 0}));
        EXPECT_EQ(taken->GetTransform().Rotation(), 45);
        EXPECT_EQ(taken->GetTransform().Parent(), parent);
        EXPECT_EQ(taken->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
    }
}

TEST_F(ObjectPools, ACopyReturnedInsideAnotherReturnedBeforeItIsKeptOnItsOwn) {
    Pooled* outer = pool.Take(original, parent);
    Pooled* inner = pool.Take(original, &outer->GetTransform());
    run.Step();
    pool.Return(*outer); // parking it renews the Refs of what lies below it
    pool.Return(*inner);
    run.Step();
    EXPECT_EQ(pool.ParkedCount(original), 2u);
    EXPECT_NE(inner->GetTransform().Parent(), &outer->GetTransform());
    EXPECT_FALSE(inner->GetGameObject().IsDestroying());
    EXPECT_EQ(inner->parked, 1);
    Pooled* first = pool.Take(original, parent);
    Pooled* second = pool.Take(original, parent);
    EXPECT_EQ(first, inner);
    EXPECT_EQ(second, outer);
    EXPECT_EQ(outer->GetTransform().ChildCount(), 1) << "only its own child";
}

TEST_F(ObjectPools, ReserveMakesTheCopiesAheadAndTakingThemMakesNone) {
    pool.Reserve(original, 3);
    EXPECT_EQ(pool.ParkedCount(original), 3u);
    const std::size_t objects = run.GetEngine().ObjectCount();
    std::vector<Pooled*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.Take(original, parent));
    EXPECT_EQ(run.GetEngine().ObjectCount(), objects);
    EXPECT_EQ(pool.ParkedCount(original), 0u);
    run.Step();
    for (Pooled* copy : taken) {
        EXPECT_EQ(copy->starts, 1); // reserved copies start on their first use
        EXPECT_TRUE(copy->GetGameObject().ActiveInHierarchy());
    }
}

// A pool grown for a crowd gives the copies back once they wait unused for a
// while; the copies in steady use, and the reserved ones, stay.
TEST_F(ObjectPools, CopiesLeftUnusedForAWhileAreDestroyedButThoseInUseAndTheReservedStay) {
    const Template other = PooledTemplate("Other");
    pool.Reserve(other, 2);
    std::vector<Pooled*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(pool.Take(original, parent));
    for (Pooled* copy : crowd)
        pool.Return(*copy);
    run.Step();
    ASSERT_EQ(pool.ParkedCount(original), 40u);
    const std::size_t objects = run.GetEngine().ObjectCount();
    // One copy goes in and out of play every frame, for longer than the wait.
    const int frames = static_cast<int>((ObjectPoolBase::kIdleSeconds + 2) * 60);
    Pooled* inUse = nullptr;
    std::size_t mostGoneInAFrame = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const std::size_t before = run.GetEngine().ObjectCount();
        Pooled* copy = pool.Take(original, parent);
        if (frame == 0)
            inUse = copy;
        EXPECT_EQ(copy, inUse) << "frame " << frame; // the newest parked is taken, never a new one
        pool.Return(*copy);
        run.Step();
        mostGoneInAFrame =
            std::max(mostGoneInAFrame, before - std::min(before, run.GetEngine().ObjectCount()));
    }
    EXPECT_EQ(pool.ParkedCount(original), 1u);
    // A few copies a frame, each with its child: a large pool drains over
    // some frames, not in one stop.
    EXPECT_LE(mostGoneInAFrame, 2 * ObjectPoolBase::kTrimmedPerCall * 2);
    EXPECT_EQ(pool.ParkedCount(other), 2u);
    // 39 copies, each with its child, are gone.
    EXPECT_EQ(run.GetEngine().ObjectCount(), objects - 78);
    // A crowd again builds new copies, which work as the first ones did.
    Pooled* again = nullptr;
    for (int i = 0; i < 3; ++i)
        again = pool.Take(original, parent);
    run.Step();
    EXPECT_EQ(again->starts, 1);
    EXPECT_TRUE(again->GetGameObject().ActiveInHierarchy());
}

// Nobody takes or returns a copy after the fight: the pool still drains,
// since it looks for idle copies every frame, and a few a frame.
TEST_F(ObjectPools, APoolNobodyUsesAnyMoreStillDrainsAFewAFrame) {
    std::vector<Pooled*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(pool.Take(original, parent));
    Pooled* kept = crowd.back();
    crowd.pop_back();
    for (Pooled* copy : crowd)
        pool.Return(*copy);
    run.Step();
    const std::size_t objects = run.GetEngine().ObjectCount();
    std::size_t mostGoneInAFrame = 0;
    for (int frame = 0; frame < static_cast<int>((ObjectPoolBase::kIdleSeconds + 1) * 60); ++frame) {
        const std::size_t before = run.GetEngine().ObjectCount();
        run.Step();
        mostGoneInAFrame =
            std::max(mostGoneInAFrame, before - std::min(before, run.GetEngine().ObjectCount()));
    }
    EXPECT_EQ(pool.ParkedCount(), 0u);
    EXPECT_EQ(run.GetEngine().ObjectCount(), objects - 2 * 39); // each with its child
    EXPECT_LE(mostGoneInAFrame, 2 * ObjectPoolBase::kTrimmedPerCall);
    EXPECT_TRUE(kept->GetGameObject().ActiveInHierarchy()); // in play the whole time
}

} // namespace
