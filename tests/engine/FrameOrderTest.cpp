#include "engine/app/HeadlessRunner.h"
#include "engine/base/Random.h"
#include "engine/routine/Task.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Set out before the first step, as the callbacks use it unchecked, and keep the list alive until
// the object is gone, because OnDestroy writes to it too.
struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    void FixedUpdate() override { out->push_back("fixed"); }
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
    void OnDestroy() override { out->push_back("destroy"); }
};

Task<void> AsyncStep(std::vector<std::string>* out) {
    co_await Yield{};
    out->push_back("async");
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    HeadlessRunner run(1, 0.02f); // one fixed step per frame
    std::vector<std::string> out;
    auto& engine = run.GetEngine();
    engine.AddHook(FramePhase::Input, [&] { out.push_back("input"); });
    engine.AddHook(FramePhase::Physics, [&] { out.push_back("physics"); });
    engine.AddHook(FramePhase::Tweens, [&] { out.push_back("tweens"); });
    engine.AddHook(FramePhase::Draw, [&] { out.push_back("draw"); });
    GameObject* go = GameObject::Create("r");
    auto* r = go->AddComponent<Recorder>();
    r->out = &out;
    run.Step(); // Start comes after the fixed steps, so the first frame has no FixedUpdate
    out.clear();
    // The list is a parameter because the coroutine frame keeps its parameters; a capture would
    // stay in the lambda object and be lost with it.
    auto routine = [](std::vector<std::string>* o) -> Routine {
        co_await NextFrame{};
        o->push_back("routine");
    };
    r->StartRoutine(routine(&out));
    auto task = AsyncStep(&out);
    // The object still gets its whole frame: destruction waits until after late and comes before
    // draw.
    Destroy(go);
    run.Step();
    EXPECT_EQ(out, (std::vector<std::string>{"input", "fixed", "physics", "update", "routine", "async",
                                             "tweens", "late", "destroy", "draw"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST(FrameOrder, FixedStepsFollowAccumulatedGameTime) {
    HeadlessRunner run(1, 0.05f);
    int steps = 0;
    run.GetEngine().AddHook(FramePhase::Physics, [&] { ++steps; });
    // Each frame holds 2.5 steps, so the remainder must carry over: 0.2 / 0.02 = 10, where
    // dropping it would give 4 * 2 = 8.
    run.Frames(4); // 0.2 s of game time at 0.02 s per step
    EXPECT_EQ(steps, 10);
    Time::SetTimeScale(0);
    run.Frames(4);
    EXPECT_EQ(steps, 10);
}

// Components with some of the per-frame steps: the frame loop passes by the
// steps a component leaves to Component's defaults, and must still reach
// every step it does have, frame after frame.
struct Counts {
    int fixed = 0, update = 0, late = 0;
};
struct LateOnly : Component {
    Counts* counts = nullptr;
    void LateUpdate() override { ++counts->late; }
};
struct FixedOnly : Component {
    Counts* counts = nullptr;
    void FixedUpdate() override { ++counts->fixed; }
};
// Its Update adds to the one it inherits: both run every frame.
struct UpdateChain : LateOnly {
    void Update() override { ++counts->update; }
    void LateUpdate() override {
        LateOnly::LateUpdate();
        ++counts->late;
    }
};
struct None : Component {};

TEST(FrameOrder, EveryStepAComponentHasRunsEachFrameAndOnlyThose) {
    HeadlessRunner run(1, 0.02f); // one fixed step per frame
    Counts lateOnly, fixedOnly, chain;
    GameObject* go = GameObject::Create("steps");
    go->AddComponent<None>();
    go->AddComponent<LateOnly>()->counts = &lateOnly;
    go->AddComponent<FixedOnly>()->counts = &fixedOnly;
    go->AddComponent<UpdateChain>()->counts = &chain;
    run.Frames(5);
    // A component disabled and enabled again, or added later, keeps its steps.
    go->GetComponent<FixedOnly>()->SetEnabled(false);
    run.Step();
    go->GetComponent<FixedOnly>()->SetEnabled(true);
    Counts added;
    go->AddComponent<LateOnly>()->counts = &added;
    run.Frames(4);
    struct Case {
        const char* what;
        const Counts& counts;
        Counts expected;
    } cases[] = {
        // The first frame starts the components after its fixed step.
        {"late only", lateOnly, {0, 0, 10}},
        {"fixed only", fixedOnly, {8, 0, 0}},
        {"update and an inherited late update", chain, {0, 10, 20}},
        {"added later", added, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.counts.fixed, c.expected.fixed);
        EXPECT_EQ(c.counts.update, c.expected.update);
        EXPECT_EQ(c.counts.late, c.expected.late);
    }
}

Task<int> Delayed(float seconds) {
    co_await Delay{seconds};
    co_return 7;
}

TEST(AsyncTasks, DelayIgnoresTimeScaleAndResultReachesTheAwaiter) {
    HeadlessRunner run(1, 0.1f);
    Time::SetTimeScale(0);
    auto outer = []() -> Task<int> {
        int v = co_await Delayed(0.25f);
        co_return v + 1;
    };
    Task<int> t = outer();
    // Two frames make 0.2 s, short of the 0.25 s delay; the third makes 0.3 s and also completes
    // the outer task, with 7 + 1.
    run.Frames(2);
    EXPECT_FALSE(t.IsCompleted());
    run.Step();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 8);
}

TEST(AsyncTasks, ErrorFaultsTheTaskAndReachesWhoeverAwaitsIt) {
    HeadlessRunner run(1);
    auto failing = []() -> Task<void> {
        co_await Yield{};
        throw std::runtime_error("bad");
    };
    auto outer = [failing]() -> Task<int> {
        try {
            // The exception leaves failing after its Yield and is thrown again here, so a single
            // step completes both tasks.
            co_await failing();
        } catch (const std::runtime_error&) {
            co_return 1;
        }
        co_return 0;
    };
    Task<int> t = outer();
    run.Step();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 1);
}

} // namespace

namespace {
TEST(RandomStreams, EffectDrawsLeaveTheGameStreamUntouched) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    Random::InitState(42);
    // If the streams were one, the next game draw would be the 51st after seeding and not the
    // first.
    for (int i = 0; i < 50; ++i)
        EffectRandom::Range(0.0f, 1.0f);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    Random::InitState(42);
    float e = EffectRandom::Value();
    Random::InitState(42);
    EXPECT_EQ(EffectRandom::Value(), e); // the effect stream is seeded too
}
} // namespace
