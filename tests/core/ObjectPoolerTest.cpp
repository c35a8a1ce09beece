/*
 * Checks the object pooler on a headless engine: how it fills its pools from a JSON record, hands
 * copies out and takes them back, and how flights, timers and animation states return them. The
 * fixture registers templates by name, a record picks some of them with a starting count, and Get
 * and Add find the queue by the class they are given. Both are static and need a live pooler, so a
 * test normally makes one and calls Initialize before taking anything. Game time moves only when
 * the runner is stepped, at 1/60 s a frame, so waits can be checked as frame counts.
 */
#include "core/ObjectPooler.h"

#include "core/AddToPoolAfterSeconds.h"
#include "core/AddToPoolOnExit.h"
#include "core/SpriteToTarget.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Brindlecap::BCObjectPooler;

namespace {

// A pooled effect that counts its takes and returns.
class Spark : public PooledObject {
public:
    // Errors name the class by this text, as in "There is no Tests::Stray in pool", while records
    // name the template.
    static constexpr const char* kPoolName = "Tests::Spark";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override { ++gets; }
    void OnAddToPool() override { ++adds; }
    // Lets code that holds just a PooledObject send it back: the override supplies the class that
    // the static Add needs.
    void AddToPool() override { ObjectPooler::Add<Spark>(this); }
    int gets = 0, adds = 0;
};

// A class that no record pools.
class Stray : public PooledObject {
public:
    static constexpr const char* kPoolName = "Tests::Stray";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override { ++adds; }
    void AddToPool() override { ObjectPooler::Add<Stray>(this); }
    int adds = 0;
};

// A flying sprite, as a soul or a coin is.
class Flier : public SpriteToTarget {
public:
    static constexpr const char* kPoolName = "Tests::Flier";
    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override { log.push_back("pooled"); }
    void AddToPool() override { ObjectPooler::Add<Flier>(this); }
    // Setup comes first because it gives Move its end points and the callback. The callback and
    // OnAddToPool write to the same log, so the log shows which of them came first.
    void Fly(Vector3 from, Vector3 to) {
        Setup(from, to, nullptr, [this] { log.push_back("arrived"); });
        Move();
    }
    using ToTarget::SetTarget;
    std::vector<std::string> log;
};

// The templates are shared by the whole process, hence cleared before and after each test, so no
// test sees what another registered.
struct Pooling : ::testing::Test {
    HeadlessRunner run{1};
    LogCapture log;
    // The engine owns the pooler's object; this pointer must not be used once that object has been
    // destroyed and a frame has run.
    ObjectPooler* pooler = nullptr;

    void SetUp() override {
        PoolTemplates::Clear();
        // The placement is away from the origin so that a test can tell whether a copy kept it
        // under its holder.
        PoolTemplates::Register<Spark>("Spark", Template("Spark", [](GameObject& go) {
                                                    go.AddComponent<Spark>();
                                                }).WithPlacement({1, 2, 3}));
        PoolTemplates::Register<Stray>("Stray",
                                       Template("Stray", [](GameObject& go) { go.AddComponent<Stray>(); }));
        PoolTemplates::Register<Flier>("Flier", Template("Flier", [](GameObject& go) {
                                           auto* flier = go.AddComponent<Flier>();
                                           flier->SetSpriteRenderer(go.AddComponent<SpriteRenderer>());
                                           // 0.1 s is six frames, so one frame moves a flier by a
                                           // sixth of its way.
                                           flier->SetTimeToTarget(0.1f);
                                       }));
    }
    void TearDown() override { PoolTemplates::Clear(); }

    // Template names are resolved while the record is read, so Register must come first; an
    // unknown name throws here, before there is a pooler.
    static std::shared_ptr<ObjectPoolsSO> Record(const std::string& json) {
        return std::make_shared<ObjectPoolsSO>(
            RecordDocument::Parse(json, "pools.json").Root().As<ObjectPoolsSO>());
    }
    // Leaves Initialize to the caller, since one test looks at a pooler that has not been
    // initialized.
    ObjectPooler* MakePooler(const std::string& json) {
        pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        pooler->PoolsCollection().push_back(Record(json));
        return pooler;
    }
    Transform* Holder(const std::string& name) const { return pooler->GetTransform().Find(name); }
};

// One pool with copies waiting and one that starts empty, so a test can meet both ways of taking a
// copy.
const char* kSparkAndFlier =
    R"({"pools": [{"poolObject": "Spark", "initCount": 2}, {"poolObject": "Flier", "initCount": 0}]})";

TEST_F(Pooling, InitializeMakesEachPoolOnceUnderAHolderNamedAfterItsClass) {
    MakePooler(kSparkAndFlier)->Initialize();
    // The second call must add nothing: there are still two holders and two sparks afterwards, not
    // four.
    pooler->Initialize();

    EXPECT_EQ(pooler->GetTransform().ChildCount(), 2);
    Transform* sparks = Holder("Spark Pool");
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(sparks->ChildCount(), 2);
    for (Transform* copy : sparks->Children()) {
        EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
        EXPECT_EQ(copy->Position(), Vector3(1, 2, 3)); // the template's world placement
    }
    ASSERT_NE(Holder("Flier Pool"), nullptr);
    EXPECT_EQ(Holder("Flier Pool")->ChildCount(), 0);
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 2u);
    EXPECT_EQ(pooler->QueuedCount<Flier>(), 0u);
}

TEST_F(Pooling, AnEmptyQueueGrowsByACopyAtTheRootAndAReturnedCopyIsTakenAgain) {
    MakePooler(kSparkAndFlier)->Initialize();

    // The Flier pool starts with no copies, so this one is made on the spot.
    Flier* first = ObjectPooler::Get<Flier>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy());

    ObjectPooler::Add<Flier>(first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), Holder("Flier Pool"));
    EXPECT_EQ(pooler->QueuedCount<Flier>(), 1u);

    // The same pointer shows that the returned copy was used again and no second one was made.
    EXPECT_EQ(ObjectPooler::Get<Flier>(), first);
    EXPECT_EQ(pooler->QueuedCount<Flier>(), 0u);

    // Queued copies are taken first in, first out, and told they were taken.
    Spark* a = ObjectPooler::Get<Spark>();
    Spark* b = ObjectPooler::Get<Spark>();
    // A copy made up front stays under its holder while it is out, unlike the one made on demand
    // above.
    EXPECT_EQ(a->GetTransform().Parent(), Holder("Spark Pool"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a->gets, 1);
    // b goes back before a, so b must come out first; a last-in, first-out store would hand out a.
    ObjectPooler::Add<Spark>(b);
    ObjectPooler::Add<Spark>(a);
    EXPECT_EQ(b->adds, 1);
    EXPECT_EQ(ObjectPooler::Get<Spark>(), b);
}

TEST_F(Pooling, MissingPoolerPoolOrInitializeIsReportedAndNothingIsHalfDone) {
    // No pooler: a warning, nothing handed out, the object left as it is.
    Spark* loose = GameObject::Create("loose")->AddComponent<Spark>();
    EXPECT_EQ(ObjectPooler::Get<Spark>(), nullptr);
    ObjectPooler::Add<Spark>(loose);
    EXPECT_EQ(loose->adds, 0);
    EXPECT_TRUE(loose->GetGameObject().ActiveSelf());
    // One warning from Get and one from Add.
    EXPECT_EQ(log.Count("There is no Instance of ObjectPooler"), 2);

    MakePooler(kSparkAndFlier);
    EXPECT_THROW(ObjectPooler::Get<Spark>(), PoolError); // before Initialize
    pooler->Initialize();
    try {
        ObjectPooler::Get<Stray>();
        ADD_FAILURE() << "a class without a pool was handed out";
    } catch (const PoolError& e) {
        EXPECT_STREQ(e.what(), "There is no Tests::Stray in pool");
    }

    // Returning a class without a pool destroys it, after telling it.
    Stray* stray = GameObject::Create("stray")->AddComponent<Stray>();
    // A Ref turns false once its object is gone, so it can be asked after the step below, when the
    // raw pointer no longer can.
    Ref<GameObject> strayObject(&stray->GetGameObject());
    ObjectPooler::Add<Stray>(stray);
    EXPECT_EQ(stray->adds, 1);
    // Returning an object already being destroyed does nothing.
    Spark* doomed = GameObject::Create("doomed")->AddComponent<Spark>();
    // Destroy only marks the object until the frame runs, which is why its counters can still be
    // read here.
    Destroy(&doomed->GetGameObject());
    ObjectPooler::Add<Spark>(doomed);
    EXPECT_EQ(doomed->adds, 0);
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 2u);
    run.Step();
    EXPECT_FALSE(strayObject);
}

TEST_F(Pooling, ASecondPoolOfOneClassIsAnErrorLineAndTheOtherPoolsAreStillMade) {
    MakePooler(R"({"pools": [{"poolObject": "Spark", "initCount": 1}, {"poolObject": "Spark", "initCount": 3},
                             {"poolObject": "Flier", "initCount": 1}]})")
        ->Initialize();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "There is already a pool of Tests::Spark: the pool of \"Spark\" is not made"});
    // The first entry wins: one copy, not the three that the second entry asks for. The pool
    // listed after the refused one is made, and no holder is left for the refused one.
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 1u);
    EXPECT_EQ(pooler->QueuedCount<Flier>(), 1u);
    EXPECT_EQ(pooler->GetTransform().ChildCount(), 2);
}

// An unknown template and a negative count are both refused while the record is read; no pooler is
// involved.
TEST_F(Pooling, ARecordNamingAnUnregisteredTemplateIsAContentFault) {
    EXPECT_THROW(Record(R"({"pools": [{"poolObject": "Ghost", "initCount": 1}]})"), ContentError);
    EXPECT_THROW(Record(R"({"pools": [{"poolObject": "Spark", "initCount": -1}]})"), ContentError);
}

TEST_F(Pooling, AFlightKeepsItsDepthReportsUnclampedProgressAndReturnsOnArrival) {
    MakePooler(kSparkAndFlier)->Initialize();
    Flier* flier = ObjectPooler::Get<Flier>();
    std::vector<float> linear, curved;
    flier->OnProgressToTarget().Add([&](float t) { linear.push_back(t); });
    flier->OnCurvedProgressToTarget().Add([&](float c) { curved.push_back(c); });
    flier->Fly({0, 0, 5}, {6, 3, -7});
    // The end point takes its depth from the start: the z of 5 is kept and the -7 given is
    // ignored.
    EXPECT_EQ(flier->Target(), Vector3(6, 3, 5));

    run.Step(); // the first advance is in this frame's late step
    ASSERT_EQ(linear.size(), 1u);
    // One frame is a sixth of the 0.1 s, so x has gone from 0 to 6 / 6 = 1.
    EXPECT_NEAR(flier->GetTransform().Position().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(flier->GetTransform().Position().z, 5);

    run.Frames(6);
    // Six advances bring the flight to about 1 and the seventh, near 7/6, ends it. The linear
    // listener gets that raw value, while the curved one is held at 1 and the flier stops exactly
    // on its target.
    ASSERT_EQ(linear.size(), 7u);
    EXPECT_GT(linear.back(), 1.0f);
    EXPECT_FLOAT_EQ(curved.back(), 1.0f);
    // The arrival callback runs before the flier goes back to its queue.
    EXPECT_EQ(flier->log, (std::vector<std::string>{"arrived", "pooled"}));
    EXPECT_FALSE(flier->GetGameObject().ActiveSelf());
    EXPECT_EQ(flier->GetTransform().Position(), Vector3(6, 3, 5));

    // The next flight is heard by no listener of the last one.
    ASSERT_EQ(ObjectPooler::Get<Flier>(), flier);
    flier->Fly({0, 0, 0}, {1, 0, 0});
    // Three of about six frames: the flier is still under way when the target changes below.
    run.Frames(3);
    EXPECT_EQ(linear.size(), 7u);

    // Following a moving target moves the end point on every axis.
    flier->SetTarget({0, 6, 9});
    run.Frames(5);
    EXPECT_EQ(flier->GetTransform().Position(), Vector3(0, 6, 9));
}

// Sends a flier off from inside a frame's per-frame step, as a bow or a
// killed enemy does, and notes the frames the flier steps in.
class Launcher : public Component {
public:
    Flier* flier = nullptr;
    int frame = -1;
    std::vector<int> advances;

protected:
    void Update() override {
        // Set once and kept, so the launcher sends off a single flier.
        if (flier)
            return;
        flier = ObjectPooler::Get<Flier>();
        frame = static_cast<int>(Time::FrameCount());
        // The listener is added before Fly, so an advance in the launch frame itself cannot be
        // missed.
        flier->OnProgressToTarget().Add(
            [this](float) { advances.push_back(static_cast<int>(Time::FrameCount())); });
        flier->Fly({0, 0, 0}, {6, 0, 0});
    }
};

// A copy made up front that never ran, one made because the queue was
// empty, and one that flew before.
struct TakeCase {
    const char* name;
    int initCount;
    bool flownBefore;
    // gtest finds this overload through the argument's type and prints the case's name instead of
    // its raw bytes.
    friend void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }
};

class FirstStep : public Pooling, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(FirstStep, AFlightSetOffInAFrameMakesItsFirstStepInThatFramesLateStep) {
    const TakeCase c = GetParam();
    MakePooler(R"({"pools": [{"poolObject": "Flier", "initCount": )" + std::to_string(c.initCount) + "}]}")
        ->Initialize();
    // Ten frames are more than the flight needs, so the copy is back in the queue. It is the
    // pool's only copy, so the launcher takes this very one.
    if (c.flownBefore) {
        Flier* earlier = ObjectPooler::Get<Flier>();
        earlier->Fly({0, 0, 0}, {1, 0, 0});
        run.Frames(10);
        ASSERT_FALSE(earlier->GetGameObject().ActiveSelf());
    }
    auto* launcher = GameObject::Create("Bow")->AddComponent<Launcher>();
    run.Frames(3);
    ASSERT_NE(launcher->flier, nullptr);
    // Three frames must give three advances and x = 6 * 3 / 6 = 3. Were the launch frame's late
    // step missed, there would be two advances and x would be 2.
    ASSERT_EQ(launcher->advances.size(), 3u);
    EXPECT_EQ(launcher->advances.front(), launcher->frame);
    EXPECT_NEAR(launcher->flier->GetTransform().Position().x, 3, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Copies, FirstStep,
                         ::testing::Values(TakeCase{"MadeUpFront", 2, false},
                                           TakeCase{"MadeOnDemand", 0, false},
                                           TakeCase{"FlownBefore", 1, true}),
                         [](const ::testing::TestParamInfo<TakeCase>& info) { return info.param.name; });

TEST_F(Pooling, ASpriteFlierPointsItsXAxisAtTheTarget) {
    MakePooler(kSparkAndFlier)->Initialize();
    Flier* flier = ObjectPooler::Get<Flier>();
    // A full second keeps the flier in the air over both steps of this test.
    flier->SetTimeToTarget(1);
    flier->Fly({0, 0, 0}, {0, 4, 0});
    run.Step();
    EXPECT_FLOAT_EQ(flier->GetTransform().Rotation(), 0); // does not turn unless asked
    flier->SetPointTarget(true);
    flier->SetTarget({-4, 0, 0});
    run.Step();
    // The line runs from the flight's start to the new target. Seen from where the first step left
    // the flier, at y = 4/60, the angle would be about a degree away from 180.
    EXPECT_NEAR(flier->GetTransform().Rotation(), 180, 1e-3);
}

TEST_F(Pooling, AnObjectReturnsAfterItsDurationEachTimeItIsTaken) {
    PoolTemplates::Register<Spark>("Timed Spark", Template("Timed Spark", [](GameObject& go) {
                                       go.AddComponent<Spark>();
                                       go.AddComponent<AddToPoolAfterSeconds>()->SetDuration(0.1f);
                                   }));
    MakePooler(R"({"pools": [{"poolObject": "Timed Spark", "initCount": 1}]})")->Initialize();
    run.Step(); // the play has started; the effects come later
    // The second take shows that the timer starts afresh: a leftover of the first wait would
    // return the spark too early, and a timer that ran just once would leave it out.
    for (int take = 1; take <= 2; ++take) {
        Spark* spark = ObjectPooler::Get<Spark>();
        run.Frames(5);
        EXPECT_TRUE(spark->GetGameObject().ActiveSelf()) << "take " << take;
        run.Step(); // 0.1 s at 1/60 s frames ends on the sixth frame
        EXPECT_FALSE(spark->GetGameObject().ActiveSelf());
        EXPECT_EQ(spark->adds, take);
        EXPECT_EQ(pooler->QueuedCount<Spark>(), 1u);
    }
}

// A pool a fight grew gives back what then waits unused, as the fighters'
// pools do: down to its initCount, a few a frame, never a copy in play; the
// copies in steady use stay.
TEST_F(Pooling, CopiesQueuedUnusedForTheIdleTimeAreDestroyedDownToTheInitCount) {
    // Of the 40 sparks taken, 2 were waiting and 38 are made on demand, so the pool has grown far
    // past its initCount.
    MakePooler(kSparkAndFlier)->Initialize();
    run.Step();
    std::vector<Spark*> fight;
    for (int i = 0; i < 40; ++i)
        fight.push_back(ObjectPooler::Get<Spark>());
    // Queued by two returns and taken again once: in play, yet still listed.
    Spark* twice = fight.back();
    fight.pop_back();
    ObjectPooler::Add<Spark>(twice);
    ObjectPooler::Add<Spark>(twice);
    twice->GetGameObject().SetActive(true); // back in play by a way of its own
    for (Spark* spark : fight)
        ObjectPooler::Add<Spark>(spark);
    run.Step();
    // 39 returned sparks with one entry each, plus the two entries of the spark that was returned
    // twice.
    ASSERT_EQ(pooler->QueuedCount<Spark>(), 41u);
    const std::size_t objects = run.GetEngine().ObjectCount();

    std::size_t mostGoneInAFrame = 0;
    // The idle time and one second more, because the copies go a few a frame and not all at once.
    const int frames = static_cast<int>((engine::ObjectPoolBase::kIdleSeconds + 1) * 60);
    for (int frame = 0; frame < frames; ++frame) {
        const std::size_t before = run.GetEngine().ObjectCount();
        run.Step();
        // The counts are unsigned: without the min, a frame in which objects were added would wrap
        // to a huge difference.
        mostGoneInAFrame =
            std::max(mostGoneInAFrame, before - std::min(before, run.GetEngine().ObjectCount()));
    }
    EXPECT_FALSE(twice->GetGameObject().IsDestroying());
    EXPECT_TRUE(twice->GetGameObject().ActiveSelf());
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 2u); // the initCount
    // 37 sparks went (the one in play stays, its entries dropped), a few a frame.
    EXPECT_EQ(run.GetEngine().ObjectCount(), objects - 37);
    EXPECT_LE(mostGoneInAFrame, engine::ObjectPoolBase::kTrimmedPerCall);

    // A copy that goes out and back every frame is never idle, however long.
    Spark* steady = ObjectPooler::Get<Spark>();
    // One spark is out and one is queued, and the queue is first in, first out, so the loop swaps
    // the two. Each waits for about two frames at most, far below the idle time, and the object
    // count must not change.
    for (int frame = 0; frame < frames; ++frame) {
        ObjectPooler::Add<Spark>(steady);
        run.Step();
        steady = ObjectPooler::Get<Spark>();
    }
    EXPECT_FALSE(steady->GetGameObject().IsDestroying());
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 1u);
    EXPECT_EQ(run.GetEngine().ObjectCount(), objects - 37);
}

TEST_F(Pooling, ATimedReturnWaitsItsGameTimeAndFindsThePoolerOnlyThen) {
    MakePooler(kSparkAndFlier)->Initialize();
    Spark* spark = ObjectPooler::Get<Spark>();
    // Add with a delay returns a routine that does nothing until some component starts it. After
    // five frames 0.083 s have passed and the spark is still out; the sixth completes the 0.1 s.
    pooler->StartRoutine(ObjectPooler::Add<Spark>(spark, 0.1f));
    run.Frames(5);
    EXPECT_TRUE(spark->GetGameObject().ActiveSelf());
    run.Step();
    EXPECT_FALSE(spark->GetGameObject().ActiveSelf());
    EXPECT_EQ(pooler->QueuedCount<Spark>(), 2u);

    // A pooler gone by the end of the wait: a warning, and the object stays out.
    Spark* late = GameObject::Create("late")->AddComponent<Spark>();
    // The routine runs on an object of its own because the pooler is destroyed during the wait.
    // Stray serves here just as a component that can start it.
    GameObject* host = GameObject::Create("host");
    host->AddComponent<Stray>()->StartRoutine(ObjectPooler::Add<Spark>(late, 0.05f));
    Destroy(&pooler->GetGameObject());
    // 0.05 s is three frames, so four are enough to pass the end of the wait.
    run.Frames(4);
    EXPECT_TRUE(late->GetGameObject().ActiveSelf());
    EXPECT_EQ(late->adds, 0);
    // Just one warning: the pooler is looked up once, when the wait ends.
    EXPECT_EQ(log.Count("There is no Instance of ObjectPooler"), 1);
}

TEST_F(Pooling, LeavingAnAnimationStateReturnsTheObjectAfterItsDelayFrames) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    MakePooler(kSparkAndFlier)->Initialize();
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState burst;
    burst.Name = "Burst";
    burst.Duration = 1;
    burst.Transitions.push_back({"Idle", "done"});
    AnimatorState idle;
    idle.Name = "Idle";
    controller->States = {burst, idle};

    for (int delay : {0, 2}) {
        // The spark is made directly and not taken from the pool; Add queues it all the same,
        // going by its class.
        Spark* spark = GameObject::Create("spark")->AddComponent<Spark>();
        auto* animator = spark->GetGameObject().AddComponent<Animator>();
        animator->AddBehaviour<AddToPoolOnExit>("Burst", delay);
        animator->SetController(controller);
        animator->Play("Idle"); // the state ends
        // With a delay of 0 the return happens inside Play, before any frame, so it has to be read
        // here. -1 means that the spark is not back yet.
        int returnedAfter = spark->adds == 1 ? 0 : -1;
        // The limit of five frames ends the loop even if the spark stays out. With a delay of 2 it
        // is back after the second step.
        for (int frame = 1; returnedAfter < 0 && frame <= 5; ++frame) {
            run.Step();
            if (spark->adds == 1)
                returnedAfter = frame;
        }
        EXPECT_EQ(returnedAfter, delay) << "delayFrame " << delay;
        if (returnedAfter < 0)
            break;
    }
}

} // namespace
