// The engine's lifetime rules under hostile use: objects destroyed, scenes
// swapped and routines stopped from inside the very calls the engine is
// making, exceptions from game code, and clocks that run for a week. Run these
// under the sanitizer build too (see the README): most faults here are silent
// memory errors in a plain build.
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/routine/Task.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A component whose every lifecycle call is a settable script.
struct Scripted : Component {
    using Script = std::function<void(Scripted&)>;
    Script awake, enable, start, fixed, update, late, disable, destroy;
    int updates = 0, fixedSteps = 0, lateUpdates = 0;
    void Run(const Script& s) {
        if (s)
            s(*this);
    }
    void Awake() override { Run(awake); }
    void OnEnable() override { Run(enable); }
    void Start() override { Run(start); }
    void FixedUpdate() override {
        ++fixedSteps;
        Run(fixed);
    }
    void Update() override {
        ++updates;
        Run(update);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Run(late);
    }
    void OnDisable() override { Run(disable); }
    void OnDestroy() override { Run(destroy); }
};

struct Plain : Component {};

// Whether a logged line contains text.
bool Mentions(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.Texts())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

struct Abuse : ::testing::Test {
    LogCapture log;
    HeadlessRunner run{1};
    GameObject* go = GameObject::Create("host");
    Scripted* host = go->AddComponent<Scripted>();
};

// --- routines and their owners ---------------------------------------------------

using RoutineOwners = Abuse;

// The owner goes away while the routine's step is still on the stack: the
// step's return must not touch the freed owner.
TEST_F(RoutineOwners, DestroyingTheOwnerOrSwappingTheSceneFromInsideIsSafe) {
    SceneManager::Register("AbuseNext", [](Scene&) { GameObject::Create("next"); });
    struct Case {
        const char* name;
        std::function<void(Abuse&)> act;
    };
    const Case cases[] = {
        {"DestroyImmediate of the owner", [](Abuse& f) { DestroyImmediate(f.host); }},
        {"DestroyImmediate of the owner's object", [](Abuse& f) { DestroyImmediate(f.go); }},
        {"immediate single scene load", [](Abuse&) { SceneManager::LoadSceneNow("AbuseNext"); }},
        {"immediate unload of the scene",
         [](Abuse&) { SceneManager::UnloadScene(SceneManager::ActiveScene()->Name()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunner local{1};
        GameObject* go = GameObject::Create("owner");
        Abuse* f = this;
        f->go = go;
        f->host = go->AddComponent<Scripted>();
        Ref<Scripted> ref(f->host);
        bool after = false;
        auto body = [](Abuse* f, const Case* c, bool* after) -> Routine {
            co_await NextFrame{};
            std::string local(64, 'r'); // a local with a destructor, freed with the frame
            c->act(*f);
            *after = true;
            co_await NextFrame{};
            *after = false; // never reached: the routine died with its owner
        };
        f->host->StartRoutine(body(f, &c, &after));
        local.Frames(3);
        EXPECT_TRUE(after);
        EXPECT_FALSE(ref);
        EXPECT_EQ(local.GetEngine().Routines().LiveCount(), 0u);
    }
}

// Captures beyond std::function's inline buffer, awaited in place: the
// operand's temporaries must be freed once, whether the wait ends or the
// routine is stopped in it.
TEST_F(RoutineOwners, WaitConditionsWithLargeCapturesAreFreedOnce) {
    struct Big {
        const void* p[8] = {};
    };
    auto body = [](Big big, int* calls, bool* done) -> Routine {
        co_await WaitUntil{[big, calls] { return ++*calls >= 3 && big.p[0] == nullptr; }};
        co_await WaitWhile{[big, calls] { return ++*calls < 5 && big.p[7] == nullptr; }};
        *done = true;
    };
    int calls = 0;
    bool done = false;
    host->StartRoutine(body(Big{}, &calls, &done));
    run.Frames(6);
    EXPECT_TRUE(done);
    calls = 0;
    done = false;
    RoutineHandle stopped = host->StartRoutine(body(Big{}, &calls, &done));
    run.Step();
    stopped.Stop();
    run.Step();
    EXPECT_FALSE(done);
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);

    // What would be freed twice is refused when it is written in place.
    auto owning = [s = std::string(100, 'x')] { return s.empty(); };
    auto pointing = [p = &calls, big = Big{}] { return *p > 0 && !big.p[0]; };
    static_assert(!kSafeInCoAwait<decltype(owning)>);
    static_assert(kSafeInCoAwait<decltype(owning)&>);
    static_assert(kSafeInCoAwait<decltype(pointing)>);
    static_assert(kSafeInCoAwait<RoutineHandle> && kSafeInCoAwait<Tween>);
}

// A step run from StartRoutine, outside any frame, may destroy its owner too.
TEST_F(RoutineOwners, AStartedRoutineMayDestroyItsOwnerBeforeItsFirstSuspension) {
    Ref<Scripted> ref(host);
    auto body = [](Abuse* f) -> Routine {
        DestroyImmediate(f->go);
        co_await NextFrame{};
    };
    host->StartRoutine(body(this));
    EXPECT_FALSE(ref);
    run.Frames(2);
    EXPECT_EQ(run.GetEngine().ObjectCount(), 0u);
}

TEST_F(RoutineOwners, AConditionThatStopsItsOwnRoutineOrDeactivatesTheOwnerFinishesItsCall) {
    struct Case {
        const char* name;
        std::function<void(Abuse&, RoutineHandle&)> act;
    };
    const Case cases[] = {
        {"stops its routine", [](Abuse&, RoutineHandle& self) { self.Stop(); }},
        {"deactivates the owner", [](Abuse& f, RoutineHandle&) { f.go->SetActive(false); }},
        {"disables the owner", [](Abuse& f, RoutineHandle&) { f.host->SetEnabled(false); }},
        {"destroys the owner at once", [](Abuse& f, RoutineHandle&) { DestroyImmediate(f.go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go = GameObject::Create("owner");
        host = go->AddComponent<Scripted>();
        RoutineHandle self;
        int calls = 0;
        std::string big(100, 'c');
        auto body = [](Abuse* f, const Case* c, RoutineHandle* self, int* calls,
                       std::string* big) -> Routine {
            co_await WaitUntil{[f, c, self, calls, big] {
                if (++*calls == 2)
                    c->act(*f, *self);
                // The closure is still in use here: it must not have been freed.
                return big->size() == 100 && *calls > 3;
            }};
        };
        self = host->StartRoutine(body(this, &c, &self, &calls, &big));
        run.Frames(4);
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);
    }
}

// A local's destructor stops the routine after it in the owner's list.
TEST_F(RoutineOwners, StopAllStopsEveryRoutineEvenWhenAStopStopsAnother) {
    struct StopsOnDestroy {
        RoutineHandle* other;
        ~StopsOnDestroy() { other->Stop(); }
    };
    int ticks = 0;
    RoutineHandle second;
    auto ticking = [](int* ticks) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++*ticks;
        }
    };
    auto stopper = [](RoutineHandle* other) -> Routine {
        StopsOnDestroy guard{other};
        while (true)
            co_await NextFrame{};
    };
    host->StartRoutine(ticking(&ticks)); // the oldest
    second = host->StartRoutine(ticking(&ticks));
    host->StartRoutine(stopper(&second)); // the newest, first in the owner's list
    go->SetActive(false);
    run.Frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);
}

TEST_F(RoutineOwners, AHandleThatOutlivesItsEngineReadsStopped) {
    RoutineHandle handle;
    {
        HeadlessRunner other{2};
        GameObject* g = GameObject::Create("short-lived");
        auto* c = g->AddComponent<Plain>();
        auto forever = []() -> Routine {
            while (true)
                co_await NextFrame{};
        };
        handle = c->StartRoutine(forever());
        ASSERT_TRUE(handle.IsRunning());
    }
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop(); // nothing to stop
    // A new engine's runner may sit where the old one was: still stopped.
    HeadlessRunner next{3};
    EXPECT_FALSE(handle.IsRunning());
}

// 30,000 routines awaiting one another: the chain builds, ends at once and is
// stopped without the stack growing with its depth (Debug builds included).
TEST_F(RoutineOwners, ThirtyThousandNestedRoutinesEndOrStopWithoutDeepRecursion) {
    struct Depth {
        static Routine Nest(int depth, bool* release, int* ended) {
            if (depth > 0)
                co_await Nest(depth - 1, release, ended);
            else
                while (!*release)
                    co_await NextFrame{};
            ++*ended;
        }
    };
    constexpr int kDepth = 30000;
    bool release = false;
    int ended = 0;
    host->StartRoutine(Depth::Nest(kDepth, &release, &ended));
    run.Step();
    release = true;
    run.Step();
    EXPECT_EQ(ended, kDepth + 1);
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);

    release = false;
    ended = 0;
    RoutineHandle deep = host->StartRoutine(Depth::Nest(kDepth, &release, &ended));
    run.Step();
    deep.Stop();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(run.GetEngine().Routines().LiveCount(), 0u);
}

// --- destroying from inside lifecycle calls --------------------------------------

using DestroyFromInside = Abuse;

TEST_F(DestroyFromInside, AComponentAddedToADyingObjectInOnDestroyGoesWithIt) {
    host->destroy = [](Scripted& self) {
        for (int i = 0; i < 16; ++i) // enough to move the component list
            self.GetGameObject().AddComponent<Scripted>();
    };
    go->AddComponent<Plain>(); // not the last in the list: the walk goes on after the adder
    Ref<GameObject> ref(go);
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    run.Frames(2);
    EXPECT_EQ(run.GetEngine().ObjectCount(), 0u);
}

TEST_F(DestroyFromInside, ASiblingDestroyedInOnDisableIsNotCalledAgain) {
    auto* sibling = go->AddComponent<Scripted>();
    int siblingDestroys = 0;
    sibling->destroy = [&](Scripted&) { ++siblingDestroys; };
    host->disable = [sibling](Scripted&) { DestroyImmediate(sibling); };
    DestroyImmediate(go);
    EXPECT_EQ(siblingDestroys, 1);
    run.Step();
    EXPECT_EQ(run.GetEngine().ObjectCount(), 0u);
}

// An effect spawned by a child as its parent dies (the scene unloading) goes
// with the parent instead of hanging from freed memory.
TEST_F(DestroyFromInside, AnObjectCreatedUnderADyingParentIsDestroyedWithIt) {
    GameObject* child = GameObject::Create("child", &go->GetTransform());
    auto* script = child->AddComponent<Scripted>();
    Ref<GameObject> spawned;
    bool spawnedWoke = false;
    script->destroy = [&](Scripted& self) {
        GameObject* effect = GameObject::Create("effect", self.GetTransform().Parent());
        effect->AddComponent<Scripted>()->awake = [&](Scripted&) { spawnedWoke = true; };
        spawned = effect;
        EXPECT_FALSE(effect->ActiveInHierarchy());
    };
    Destroy(go);
    run.Step();
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(spawnedWoke);
    EXPECT_EQ(run.GetEngine().ObjectCount(), 0u);
    EXPECT_TRUE(Mentions(log, "which is being destroyed: it goes with its parent"));
}

// Components A B C D; one of them destroys another at once from a per-frame
// step. Every survivor still runs exactly once that frame, in order.
TEST_F(DestroyFromInside, PerFrameStepsRunEachSurvivorOnceWhenTheListShrinks) {
    struct Case {
        const char* name;
        Scripted::Script Scripted::*step;
        int Scripted::*count;
    };
    const Case cases[] = {
        {"Update", &Scripted::update, &Scripted::updates},
        {"FixedUpdate", &Scripted::fixed, &Scripted::fixedSteps},
        {"LateUpdate", &Scripted::late, &Scripted::lateUpdates},
    };
    // A lives in a scene of its own, so that B may unload it as well as destroy it.
    SceneManager::Register("AbuseSide", [](Scene&) { GameObject::Create("A")->AddComponent<Scripted>(); });
    const char* acts[] = {"DestroyImmediate", "UnloadScene"};
    for (const Case& c : cases)
        for (std::string act : acts) {
            SCOPED_TRACE(std::string(c.name) + " with " + act);
            SceneManager::LoadSceneNow("AbuseSide", LoadSceneMode::Additive);
            std::vector<Scripted*> list{
                SceneManager::GetSceneByName("AbuseSide")->RootObjects()[0]->GetComponent<Scripted>()};
            std::vector<std::string> order;
            for (const char* name : {"B", "C", "D"})
                list.push_back(GameObject::Create(name)->AddComponent<Scripted>());
            run.Step(); // Start them
            for (Scripted* s : list)
                s->*c.step = [&order](Scripted& self) { order.push_back(self.GetGameObject().Name()); };
            Scripted* a = list[0];
            list[1]->*c.step = [&order, a, act](Scripted& self) {
                order.push_back(self.GetGameObject().Name());
                if (act == "DestroyImmediate")
                    DestroyImmediate(&a->GetGameObject());
                else
                    SceneManager::UnloadScene("AbuseSide");
            };
            int dCount = list[3]->*c.count;
            run.Step();
            ASSERT_GE(order.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
                      (std::vector<std::string>{"A", "B", "C", "D"}));
            EXPECT_GT(list[3]->*c.count, dCount);
            // The fixed step may run more than once a frame; D ran as often as C.
            EXPECT_EQ(std::count(order.begin(), order.end(), "D"),
                      std::count(order.begin(), order.end(), "C"));
            EXPECT_EQ(SceneManager::GetSceneByName("AbuseSide") != nullptr, act == "DestroyImmediate");
            if (Scene* side = SceneManager::GetSceneByName("AbuseSide"))
                SceneManager::UnloadScene(side->Name());
            for (std::size_t i = 1; i < list.size(); ++i)
                DestroyImmediate(&list[i]->GetGameObject());
        }
}

// --- exceptions from game code ---------------------------------------------------

using Failures = Abuse;

TEST_F(Failures, AThrowingCallIsLoggedWithItsObjectSkippedAndTheFrameFinishes) {
    struct Case {
        const char* name;
        std::function<void(Scripted&, Scripted::Script)> arm;
        bool namesObject = true; // tweens and events belong to no object
    };
    auto boom = [](Scripted&) { throw std::runtime_error("boom"); };
    const Case cases[] = {
        {"Update", [](Scripted& s, Scripted::Script b) { s.update = b; }},
        {"LateUpdate", [](Scripted& s, Scripted::Script b) { s.late = b; }},
        {"FixedUpdate", [](Scripted& s, Scripted::Script b) { s.fixed = b; }},
        {"Start", [](Scripted& s, Scripted::Script b) { s.start = b; }},
        {"OnEnable",
         [](Scripted& s, Scripted::Script b) {
             s.enable = b;
             s.SetEnabled(false);
             s.SetEnabled(true);
         }},
        {"OnDestroy", [](Scripted& s, Scripted::Script b) { s.destroy = b; }},
        {"a tween's OnUpdate",
         [](Scripted& s, Scripted::Script b) {
             auto* self = &s;
             Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnUpdate([self, b] { b(*self); });
         },
         false},
        {"an event listener",
         [](Scripted& s, Scripted::Script b) {
             auto event = std::make_shared<Event<>>();
             event->Add([&s, b] { b(s); });
             s.update = [event](Scripted&) { event->Invoke(); };
         },
         false},
        {"a routine condition throwing a non-exception",
         [](Scripted& s, Scripted::Script) {
             auto body = []() -> Routine {
                 co_await NextFrame{};
                 co_await WaitUntil{[]() -> bool { throw 42; }};
             };
             s.StartRoutine(body());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        GameObject* victim = GameObject::Create("victim");
        Ref<Object> victimRef(victim);
        auto* script = victim->AddComponent<Scripted>();
        auto* after = GameObject::Create("after")->AddComponent<Scripted>();
        GameObject* doomed = GameObject::Create("doomed");
        Ref<GameObject> doomedRef(doomed);
        c.arm(*script, boom);
        Destroy(doomed);
        if (std::string(c.name) == "OnDestroy")
            Destroy(victim);
        EXPECT_NO_THROW(run.Step());
        EXPECT_FALSE(doomedRef) << "the frame's deferred destroys ran";
        EXPECT_EQ(after->updates, 1) << "later components still ran";
        EXPECT_NO_THROW(run.Step()); // the first fixed step comes in the second frame
        EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
        if (c.namesObject) {
            EXPECT_TRUE(Mentions(log, "'victim'")) << "the error names the object";
        }
        Destroy(victimRef);
        Destroy(&after->GetGameObject());
        Tweens::KillAll();
        run.Step();
    }
}

TEST_F(Failures, TheErrorNamesTheComponentAndWhatItThrew) {
    host->update = [](Scripted&) { throw std::runtime_error("out of eggs"); };
    run.Step();
    run.Step();
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Update"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Scripted"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'host'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("out of eggs"), std::string::npos) << errors[0];
}

// --- tweens ------------------------------------------------------------------------

TEST_F(Abuse, ATweenOnUpdateReplacedFromInsideItselfFinishesItsCall) {
    int first = 0, second = 0;
    Tween t = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    std::string big(100, 'u');
    t.OnUpdate([&first, &second, t, big]() mutable {
        t.OnUpdate([&second] { ++second; });
        // The replaced closure is still running: its captures must be alive.
        first += static_cast<int>(big.size() / 100);
    });
    run.Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// --- time ----------------------------------------------------------------------------

TEST_F(Abuse, ClocksKeepAdvancingAfterAWeekOfPlay) {
    auto& clock = run.GetEngine().GetClock();
    const double week = 7.0 * 24 * 3600;
    clock.gameTime = week;
    clock.realtime = week;
    clock.sinceLevelLoad = week;
    static const TimedWait tenSeconds(10.0f);
    bool waited = false, delayed = false;
    auto wait = [](bool* done) -> Routine {
        co_await tenSeconds;
        *done = true;
    };
    auto delay = [](bool* done) -> Task<> {
        co_await Delay{5.0f};
        *done = true;
    };
    host->StartRoutine(wait(&waited));
    Task<> task = delay(&delayed);
    run.Frames(601); // ten seconds and one frame
    // The sums themselves; the float reads round to 1/16 s this far in.
    EXPECT_NEAR(clock.gameTime - week, 10.0, 0.02);
    EXPECT_NEAR(clock.realtime - week, 10.0, 0.02);
    EXPECT_NEAR(Time::GameTime(), week + 10, 0.1);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(delayed);
}

// --- tasks ---------------------------------------------------------------------------

struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

TEST_F(Abuse, ATaskBoundToAComponentEndsWithIt) {
    int steps = 0, droppedSteps = 0;
    bool localsFreed = false, droppedFreed = false;
    auto body = [](int* steps, bool* freed) -> Task<> {
        Flag flag{freed};
        while (true) {
            co_await Yield{};
            ++*steps;
        }
    };
    Task<> task = body(&steps, &localsFreed).OwnedBy(host);
    body(&droppedSteps, &droppedFreed).OwnedBy(host); // nothing holds it: it runs on its own
    run.Frames(2);
    EXPECT_EQ(steps, 2);
    Destroy(go); // at the end of this frame, after the tasks' pass
    run.Frames(3);
    EXPECT_EQ(steps, 3) << "the task stopped with its owner";
    EXPECT_EQ(droppedSteps, 3);
    EXPECT_TRUE(droppedFreed);
    // A task still held reads ended; its frame goes with the Task object.
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    task = Task<>{};
    EXPECT_TRUE(localsFreed);
}

TEST_F(Abuse, TasksPendingAtShutdownAreDestroyed) {
    bool yieldFreed = false, delayFreed = false, innerFreed = false, nestedFreed = false;
    {
        HeadlessRunner local{4};
        auto yielding = [](bool* freed) -> Task<> {
            Flag flag{freed};
            while (true)
                co_await Yield{};
        };
        auto delayed = [](bool* freed) -> Task<> {
            Flag flag{freed};
            co_await Delay{60.0f};
        };
        auto outer = [](Task<> inner, bool* freed) -> Task<> {
            Flag flag{freed};
            co_await inner;
        };
        yielding(&yieldFreed); // dropped at once: runs on its own
        Task<> kept = delayed(&delayFreed);
        outer(yielding(&innerFreed), &nestedFreed);
        local.Frames(2);
    }
    EXPECT_TRUE(yieldFreed);
    EXPECT_TRUE(delayFreed);
    EXPECT_TRUE(innerFreed);
    EXPECT_TRUE(nestedFreed);
}

} // namespace
