/*
 * Runs managers derived from Singleton through creation, duplication and scene changes, and checks
 * which object Instance() gives at each point. Keeper answers true from DontDestroy and is
 * expected to move to the persistent scene, while Director keeps the default and lives with its
 * scene. The fixture registers small scenes by name, which the tests load; a few tests create
 * objects directly instead. The hooks count into static members, which outlast a test, so SetUp
 * clears them before each one. Where a duplicate or a destroyed object must be gone, the test
 * steps one frame before it looks.
 */
#include "core/Singleton.h"

#include "engine/app/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using Brindlecap::BCHelpers::Base::Singleton;

namespace {

// A persistent manager that keeps a value, like the save-data manager.
class Keeper : public Singleton<Keeper> {
public:
    // Static, so a call on a duplicate that is later destroyed is counted too.
    static inline int awakes = 0;
    static inline int sceneChanges = 0;
    // Belongs to one instance: a newcomer would show 0 here, which tells it from the first keeper.
    int data = 0;

protected:
    bool DontDestroy() const override { return true; }
    void OnAwake() override { ++awakes; }
    void OnSceneChange() override { ++sceneChanges; }
};

// A scene manager.
class Director : public Singleton<Director> {
public:
    static inline int awakes = 0;

protected:
    void OnAwake() override { ++awakes; }
};

// Asks for the keeper from its own creation step, before the keeper's has run.
struct EarlyReader : Component {
    static inline Keeper* seen = nullptr;
    void Awake() override { seen = Keeper::Instance(); }
};

struct SingletonFixture : ::testing::Test {
    HeadlessRunner run{1};
    void SetUp() override {
        Keeper::awakes = Keeper::sceneChanges = Director::awakes = 0;
        EarlyReader::seen = nullptr;
        SceneManager::Register("SingletonKeeper",
                               [](Scene&) { GameObject::Create("keeper")->AddComponent<Keeper>(); });
        SceneManager::Register("SingletonNested", [](Scene&) {
            GameObject* holder = GameObject::Create("holder");
            GameObject::Create("keeper", &holder->GetTransform())->AddComponent<Keeper>();
        });
        // The reader is created ahead of the keeper so that its Awake comes first. It can still
        // find the keeper only because both objects exist before the creation steps run.
        SceneManager::Register("SingletonEarly", [](Scene&) {
            GameObject::Create("reader")->AddComponent<EarlyReader>();
            GameObject* holder = GameObject::Create("holder");
            GameObject::Create("keeper", &holder->GetTransform())->AddComponent<Keeper>();
        });
        SceneManager::Register("SingletonDirector",
                               [](Scene&) { GameObject::Create("director")->AddComponent<Director>(); });
        SceneManager::Register("SingletonEmpty", [](Scene&) { GameObject::Create("nothing"); });
    }
    // Looks at the top level of the active scene only, so a nested or persistent object gives
    // nullptr.
    static GameObject* Root(const std::string& name) {
        for (GameObject* root : SceneManager::ActiveScene()->RootObjects())
            if (root->Name() == name)
                return root;
        return nullptr;
    }
};

TEST_F(SingletonFixture, InstanceSearchesUntilAnObjectAppearsAndCreatesNothing) {
    EXPECT_EQ(Director::Instance(), nullptr);
    // The second call shows that a failed search neither creates an object nor changes the next
    // answer.
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_EQ(engine::Engine::Current().ObjectCount(), 0u);

    GameObject* inactive = GameObject::Create("off");
    inactive->SetActive(false);
    inactive->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), nullptr); // only active objects are found

    Director* live = GameObject::Create("on")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), live);
}

TEST_F(SingletonFixture, InstanceReadEarlyStillRunsTheWholeCreationStepOnce) {
    SceneManager::LoadSceneNow("SingletonEarly");
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(EarlyReader::seen, keeper);
    // Both the early Instance() call and the keeper's own Awake could run the creation step;
    // together they must run it once.
    EXPECT_EQ(Keeper::awakes, 1);
    EXPECT_EQ(keeper->GetTransform().Parent(), nullptr);
    EXPECT_EQ(keeper->GetGameObject().GetScene(), engine::Engine::Current().PersistentScene());

    SceneManager::LoadSceneNow("SingletonEmpty");
    run.Step();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(Keeper::sceneChanges, 2); // its own scene's load, then the next
}

TEST_F(SingletonFixture, PersistentDuplicateIsDestroyedAndTheFirstKeepsItsData) {
    SceneManager::LoadSceneNow("SingletonKeeper");
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    first->data = 42;
    // A Ref turns false once its object is destroyed, which comparing raw pointers could not show.
    Ref<Keeper> firstRef(first);

    SceneManager::LoadSceneNow("SingletonKeeper");
    run.Step();
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Keeper::Instance()->data, 42);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::awakes, 1); // not for the newcomer, not again for the first
    // One call for each of the two loads. A call on the duplicate as well would make it 3.
    EXPECT_EQ(Keeper::sceneChanges, 2);
}

TEST_F(SingletonFixture, SceneSingletonCreatedLaterReplacesTheEarlierOne) {
    GameObject* a = GameObject::Create("a");
    Director* first = a->AddComponent<Director>();
    Ref<GameObject> aRef(a);
    EXPECT_EQ(Director::Instance(), first);

    Director* second = GameObject::Create("b")->AddComponent<Director>();
    // The newcomer takes over at once, before any frame. Among persistent singletons it is the
    // first that stays.
    EXPECT_EQ(Director::Instance(), second);
    EXPECT_EQ(Director::awakes, 2);
    run.Step();
    EXPECT_FALSE(aRef);
    EXPECT_EQ(Director::Instance(), second);
}

TEST_F(SingletonFixture, PersistentSingletonLeavesItsParentWhichDoesNotSurviveTheNextLoad) {
    SceneManager::LoadSceneNow("SingletonNested");
    Ref<GameObject> holder(Root("holder"));
    ASSERT_TRUE(holder);
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetTransform().Parent(), nullptr);
    // The link must be undone on the parent's side too, or the holder's destruction could take the
    // keeper with it.
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0);

    SceneManager::LoadSceneNow("SingletonEmpty");
    run.Step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(keeper->GetGameObject().GetScene(), engine::Engine::Current().PersistentScene());
}

TEST_F(SingletonFixture, AfterItsSceneUnloadsInstanceFindsTheNewScenesManagerOrNothing) {
    SceneManager::LoadSceneNow("SingletonDirector");
    Ref<Director> old(Director::Instance());
    ASSERT_TRUE(old);

    SceneManager::LoadSceneNow("SingletonDirector");
    // No step is needed here: the load itself destroys the old scene's objects.
    EXPECT_FALSE(old);
    Director* current = Director::Instance();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, old.Get());

    SceneManager::LoadSceneNow("SingletonEmpty");
    EXPECT_EQ(Director::Instance(), nullptr);
}

TEST_F(SingletonFixture, DestroyedPersistentInstanceIsNotCalledByLaterSceneLoads) {
    SceneManager::LoadSceneNow("SingletonKeeper");
    Destroy(&Keeper::Instance()->GetGameObject());
    run.Step();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // The first load was already counted, so the count restarts to show only calls made after the
    // destruction.
    Keeper::sceneChanges = 0;
    SceneManager::LoadSceneNow("SingletonEmpty");
    EXPECT_EQ(Keeper::sceneChanges, 0);
}

} // namespace
