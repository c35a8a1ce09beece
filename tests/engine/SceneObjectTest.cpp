/*
 * Checks the life of scene objects: the order of component callbacks, activation and destruction,
 * parenting and placement, templates, and scene loading. Many tests attach a component that notes
 * its callbacks in a trace, change the scene, step a headless engine, and compare the trace with
 * an expected list. The component finds that trace through one global pointer, which the fixture
 * sets before a test and clears after it. Some effects show at once, such as enabling, while
 * others wait for a frame, such as Start, destruction and a queued scene load, so checks often sit
 * on both sides of a step.
 */
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Records every lifecycle call as "<name>.<call>".
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Note(const char* what) {
        if (g_trace)
            g_trace->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct SceneObjects : ::testing::Test {
    HeadlessRunner run{1};
    std::vector<std::string> trace;
    void SetUp() override { g_trace = &trace; }
    // Members are destroyed after TearDown and in reverse order, trace before run. With the
    // pointer cleared, probes that go down with the runner write nothing instead of reaching a
    // destroyed vector.
    void TearDown() override { g_trace = nullptr; }
};

TEST_F(SceneObjects, LifecycleRunsInOrderAcrossFrames) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    // An active object wakes and enables a component inside AddComponent. Start waits for the
    // first frame, where it comes ahead of Update, and runs once.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    run.Step();
    run.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
    trace.clear();
    // The object is only marked here. It still gets Update and LateUpdate in the next frame and is
    // taken down after them, OnDisable before OnDestroy.
    Destroy(go);
    EXPECT_TRUE(trace.empty()); // deferred
    run.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneObjects, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Probe>("c");
    run.Step();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // Off and on with no frame between: OnDisable and OnEnable run again, Awake does not, and
    // Start still waits for the step.
    parent->SetActive(false);
    parent->SetActive(true);
    run.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                               "c.Start", "c.Update", "c.LateUpdate"}));
}

// Turns another object on or off when it is itself enabled, as a pooled
// effect's parts may: activations nest.
struct Switcher : Probe {
    using Probe::Probe;
    GameObject* other = nullptr;
    bool turnOn = true;
    void OnEnable() override {
        Probe::OnEnable();
        if (other)
            other->SetActive(turnOn);
    }
};

TEST_F(SceneObjects, AnActivationStartedFromOnEnableRunsWholeInsideTheOuterOne) {
    GameObject* third = GameObject::Create("third");
    third->AddComponent<Probe>("t");
    // third and second were active when their components were added, so those have already woken.
    // The trace checked later therefore shows OnEnable for them without Awake.
    third->SetActive(false);
    GameObject* second = GameObject::Create("second");
    auto* middle = second->AddComponent<Switcher>("s");
    middle->other = third;
    second->AddComponent<Probe>("s2");
    second->SetActive(false);
    GameObject* first = GameObject::Create("first");
    // Turned off before its components are added, so f and c have yet to wake when first is
    // switched on below.
    first->SetActive(false);
    auto* outer = first->AddComponent<Switcher>("f");
    outer->other = second;
    GameObject::Create("child", &first->GetTransform())->AddComponent<Probe>("c");
    trace.clear();

    // f's OnEnable switches on second, whose s switches on third, giving t; control then returns
    // to second for s2 and last to first's child c. A nested activation has to finish without
    // disturbing the outer one's place, or s2 or c would be skipped or enabled twice.
    first->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"f.Awake", "f.OnEnable", "s.OnEnable", "t.OnEnable",
                                               "s2.OnEnable", "c.Awake", "c.OnEnable"}));
    // Turning the first off again switches nothing else; on again, the nested
    // deactivation runs inside the outer activation.
    outer->turnOn = false;
    trace.clear();
    // Only OnEnable switches other, so turning first off leaves second active. On again, f turns
    // second off, which gives the OnDisable of s and s2 before c is enabled; third stays on.
    first->SetActive(false);
    first->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"f.OnDisable", "c.OnDisable", "f.OnEnable", "s.OnDisable",
                                               "s2.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneObjects, DisabledComponentStartsOnlyOnceEnabled) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    // Disabled after waking but before the first frame, so Start is still owed. The step below
    // must not use it up.
    p->SetEnabled(false);
    run.Step();
    trace.clear();
    p->SetEnabled(true);
    run.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneObjects, DestroyTakesChildrenAndComponentsAndEmptiesRefs) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    Ref<Probe> rootProbe(root->AddComponent<Probe>("r"));
    Ref<Probe> childProbe(child->AddComponent<Probe>("c"));
    Ref<GameObject> childRef(child);
    Destroy(root);
    Destroy(root); // twice is harmless
    EXPECT_TRUE(childRef);
    run.Step();
    EXPECT_FALSE(rootProbe);
    EXPECT_FALSE(childProbe);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(run.GetEngine().ObjectCount(), 0u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
}

TEST_F(SceneObjects, DestroyingOnlyAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    Destroy(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr); // a component being destroyed is not found
    run.Step();
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(go->Components().size(), 1u); // the transform
}

TEST_F(SceneObjects, ReparentingKeepsWorldPlacementOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetPosition({10, 0, 0});
    a->GetTransform().SetLocalRotation(90);
    a->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetPosition({12, 4, 0});

    // With true the world placement stays and the local values are worked out anew. The offset
    // from a is (12 - 10, 4 - 0) = (2, 4); turned back by 90 degrees it is (4, -2), and divided by
    // the scale of 2 it is (2, -1).
    b->GetTransform().SetParent(&a->GetTransform(), true);
    Vector3 world = b->GetTransform().Position();
    EXPECT_NEAR(world.x, 12, 1e-4);
    EXPECT_NEAR(world.y, 4, 1e-4);
    Vector3 local = b->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 2, 1e-4); // (2, 4) from a, rotated back by 90 degrees, halved
    EXPECT_NEAR(local.y, -1, 1e-4);

    GameObject* c = GameObject::Create("c");
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world ones follow: (1, 0) scaled by 2 is (2, 0),
    // turned by 90 degrees it is (0, 2), and added to (10, 0) it gives (10, 2).
    c->GetTransform().SetParent(&a->GetTransform(), false);
    Vector3 cw = c->GetTransform().Position();
    EXPECT_NEAR(cw.x, 10, 1e-4);
    EXPECT_NEAR(cw.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(c->GetTransform().Rotation(), 90);
}

// A copy of a watched transform's world position is good while the count of
// watched moves stands still: every change that moves it, through itself, a
// parent or a new parent, must move the count; changes elsewhere must not.
TEST_F(SceneObjects, WatchedMovesCountEveryChangeThatMovesAWatchedTransformAndNoOther) {
    GameObject* stage = GameObject::Create("stage");
    GameObject* other = GameObject::Create("other");
    GameObject* fighter = GameObject::Create("fighter");
    GameObject* part = GameObject::Create("part");
    fighter->GetTransform().SetParent(&stage->GetTransform());
    part->GetTransform().SetParent(&fighter->GetTransform());
    // Watching fighter marks its ancestors too, since moving stage moves fighter. other is not
    // above it yet.
    fighter->GetTransform().Watch();
    EXPECT_TRUE(stage->GetTransform().Watched());
    EXPECT_FALSE(other->GetTransform().Watched());
    // The rows run in order on the same objects, so keep that order: a change to other moves
    // fighter only after the row that makes it the parent. stage is expected to move the count
    // even after fighter has left it. Only a difference in the count is checked, not its size.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool moves;
    } changes[] = {
        {"its local position",
         [&] {
             fighter->GetTransform().SetLocalPosition({1, 2, 0});
         },
         true},
        {"its world position",
         [&] {
             fighter->GetTransform().SetPosition({3, 2, 0});
         },
         true},
        {"its rotation", [&] { fighter->GetTransform().SetRotation(10); }, true},
        {"its local rotation", [&] { fighter->GetTransform().SetLocalRotation(20); }, true},
        {"its scale",
         [&] {
             fighter->GetTransform().SetLocalScale({2, 2, 1});
         },
         true},
        {"the parent's position",
         [&] {
             stage->GetTransform().SetLocalPosition({0, 5, 0});
         },
         true},
        {"a new parent", [&] { fighter->GetTransform().SetParent(&other->GetTransform(), false); }, true},
        {"the new parent's position",
         [&] {
             other->GetTransform().SetPosition({7, 0, 0});
         },
         true},
        {"a part under it",
         [&] {
             part->GetTransform().SetLocalPosition({0, 1, 0});
         },
         false},
        {"the old parent", [&] { stage->GetTransform().SetLocalRotation(45); }, true},
        {"an unrelated object",
         [&] {
             GameObject::Create("x")->GetTransform().SetPosition({1, 1, 1});
         },
         false},
    };
    for (const Change& change : changes) {
        const std::uint64_t before = Transform::WatchedMoves();
        change.make();
        EXPECT_EQ(Transform::WatchedMoves() != before, change.moves) << change.what;
    }
    EXPECT_TRUE(other->GetTransform().Watched());
}

TEST_F(SceneObjects, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>("a");
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    GameObject* b = GameObject::Create("b");
    Probe* pb = b->AddComponent<Probe>("b");
    EXPECT_EQ(FindObjectOfType<Probe>(), pb);
}

struct Needs : Component {
    bool sawSibling = false;
    // Records whether a Probe was already on the same object when Awake ran, which shows whether
    // the object was complete by then.
    void Awake() override { sawSibling = GetComponent<Probe>() != nullptr; }
};

TEST_F(SceneObjects, TemplateCopyAwakesOnceWholeAndKeepsLocalOrWorldPlacement) {
    Template tpl("nest", [](GameObject& go) {
        // Needs comes before Probe here: if it woke as it was added, it would find no sibling and
        // sawSibling would stay false.
        go.AddComponent<Needs>();
        go.AddComponent<Probe>("n");
    });
    tpl.WithPlacement({1, 2, 0});
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({5, 5, 0});

    GameObject* local = tpl.Instantiate(&parent->GetTransform(), false);
    EXPECT_TRUE(local->GetComponent<Needs>()->sawSibling);
    EXPECT_EQ(local->GetTransform().Position(), Vector3(6, 7, 0));
    EXPECT_EQ(local->Name(), "nest");

    // With true the template's placement is taken as a world position, so this copy stands at (1,
    // 2) although it is a child of parent. The copy made with false adds it to the parent's: (5,
    // 5) + (1, 2) = (6, 7).
    GameObject* world = tpl.Instantiate(&parent->GetTransform(), true);
    EXPECT_EQ(world->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_EQ(world->GetTransform().Parent(), &parent->GetTransform());
}

using Scenes = SceneObjects;

TEST_F(Scenes, SingleLoadDestroysTheOldSceneButKeepsPersistentObjects) {
    SceneManager::Register("One", [](Scene&) {
        GameObject::Create("kept")->AddComponent<Probe>("kept");
        GameObject::Create("local")->AddComponent<Probe>("local");
    });
    SceneManager::Register("Two", [](Scene&) { GameObject::Create("two"); });
    std::vector<std::string> loaded;
    SceneManager::SceneLoaded().Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });

    SceneManager::LoadSceneNow("One");
    // Takes "kept" out of the scene before the next load; "local" stays in it and is destroyed
    // with scene One.
    for (GameObject* root : SceneManager::ActiveScene()->RootObjects())
        if (root->Name() == "kept")
            DontDestroyOnLoad(root);
    SceneManager::LoadScene("Two"); // takes effect at the start of the next frame
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "One");
    run.Step();
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Two");
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    auto probes = FindObjectsOfType<Probe>();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->tag, "kept");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "local.OnDestroy"), 1);
    // The load happened in the frame just stepped and restarted this clock, and no later frame has
    // advanced it.
    EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0.0f);
}

TEST_F(Scenes, SceneComponentsAwakeAfterTheWholeSceneIsBuilt) {
    SceneManager::Register("Built", [](Scene&) {
        GameObject::Create("first")->AddComponent<Needs>();
        GameObject::Create("second")->AddComponent<Probe>("second");
    });
    // Needs looks on its own object; here it finds nothing, but Probe's Awake must
    // not have run before the builder finished.
    SceneManager::LoadSceneNow("Built");
    EXPECT_EQ(trace, (std::vector<std::string>{"second.Awake", "second.OnEnable"}));
    LogCapture log;
    // Loading a name that was not registered returns null and logs one line. The capture is opened
    // after the successful load, so it counts this line alone.
    EXPECT_EQ(SceneManager::LoadSceneNow("Missing"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
