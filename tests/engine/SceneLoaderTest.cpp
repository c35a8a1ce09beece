// The scene change behind a loading scene: fades, held target, the bar's
// progress, the order of the steps and their timings, on real time.
#include "engine/scene/SceneLoader.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts its own wakes, so a test sees when the target's objects come alive.
struct Marker : Component {
    // Static, because the test has no pointer to the component the scene creates; SetUp resets it
    // so counts do not carry over between tests.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // Runs once for the suite. It registers functions that build the scenes on load, so the
    // objects are created afresh with each load.
    static void SetUpTestSuite() {
        SceneManager::Register("Loader Old", [](Scene&) { GameObject::Create("Old"); });
        SceneManager::Register("Loader Screen", [](Scene&) {
            GameObject* go = GameObject::Create("Screen Canvas");
            go->AddComponent<RectTransform>();
            go->AddComponent<Canvas>();
        });
        SceneManager::Register("Loader Next",
                               [](Scene&) { GameObject::Create("Next")->AddComponent<Marker>(); });
    }
    void SetUp() override {
        Marker::awakes = 0;
        SceneManager::LoadSceneNow("Loader Old");
    }
    // Gives -1 while the loading scene is absent or its first root has no CanvasGroup. That is
    // below any real alpha, so loops waiting for full opacity simply keep going.
    float ScreenAlpha() {
        Scene* screen = SceneManager::GetSceneByName("Loader Screen");
        if (!screen)
            return -1;
        auto* group = screen->RootObjects().at(0)->GetComponent<CanvasGroup>();
        return group ? group->Alpha() : -1;
    }
    HeadlessRunner runner;
};

TEST_F(SceneLoaderTest, ChangesSceneBehindTheLoadingScreenWithItsTimings) {
    SceneLoader& loader = SceneLoader::Current();
    std::vector<float> progress;
    // Keeps every reported value, so the test can check both when the bar ends and that it never
    // moves back.
    loader.OnProgress().Add([&](float p) { progress.push_back(p); });
    int loaded = 0;
    loader.OnLoaded().Add([&](Scene& s) {
        ++loaded;
        EXPECT_EQ(s.Name(), "Loader Next");
    });
    SceneLoadSettings settings; // 0 / 0.25 / 0.1 / 0.25 / 0.2, bar speed 0.85
    ASSERT_TRUE(loader.LoadScene("Loader Next", "Loader Screen", settings));
    EXPECT_TRUE(loader.IsLoading());
    // A game paused by a panel changes scene all the same.
    Time::SetTimeScale(0);

    runner.Frames(2);
    ASSERT_NE(SceneManager::GetSceneByName("Loader Screen"), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Loader Old"), nullptr);
    EXPECT_LT(ScreenAlpha(), 0.5f);
    int fade = 0;
    // The cap of 100 steps ends the loop if the fade stalls; the check after it then fails instead
    // of the test hanging.
    while (ScreenAlpha() < 1 && fade < 100) {
        runner.Step();
        ++fade;
    }
    EXPECT_NEAR(fade, 0.25f * 60, 2); // the entry fade
    EXPECT_NE(SceneManager::GetSceneByName("Loader Old"), nullptr);
    // 0.1 s is 6 frames, which leaves 2 for the change itself.
    runner.Frames(8); // the 0.1 s after it, and the frame of the change
    EXPECT_EQ(SceneManager::GetSceneByName("Loader Old"), nullptr);
    Scene* next = SceneManager::GetSceneByName("Loader Next");
    ASSERT_NE(next, nullptr);
    // Held means the target is loaded but its objects have not woken, as the zero count shows.
    EXPECT_TRUE(next->IsHeld());
    EXPECT_EQ(Marker::awakes, 0);

    // The bar fills at 0.85 a second (71 frames), then a quarter second passes.
    int frames = 0;
    // The empty test comes first because back() on an empty vector is undefined.
    while (progress.empty() || progress.back() < 1) {
        runner.Step();
        ++frames;
        ASSERT_LT(frames, 200);
    }
    // 1 / 0.85 is about 1.18 s, or 70.6 frames, with 3 frames of tolerance for step boundaries.
    EXPECT_NEAR(frames, 1 / 0.85f * 60, 3);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Marker::awakes, 0);
    frames = 0;
    while (Marker::awakes == 0) {
        runner.Step();
        ++frames;
        ASSERT_LT(frames, 100);
    }
    // A quarter second is 15 frames between the full bar and the first wake.
    EXPECT_NEAR(frames, 0.25f * 60, 2);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Next");
    // The target wakes while the loading screen still covers it; the exit fade comes afterwards.
    EXPECT_GT(ScreenAlpha(), 0.5f);
    // 0.2 s is 12 frames, so 14 leaves two to spare for unloading the screen.
    runner.Frames(14); // the 0.2 s exit fade
    EXPECT_EQ(SceneManager::GetSceneByName("Loader Screen"), nullptr);
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Next");
    Time::SetTimeScale(1);
}

TEST_F(SceneLoaderTest, OneChangeAtATimeAndUnknownScenesAreRefused) {
    SceneLoader& loader = SceneLoader::Current();
    LogCapture log;
    // An unregistered target is refused up front and leaves the loader idle, so the next call can
    // succeed.
    EXPECT_FALSE(loader.LoadScene("Loader Nowhere", "Loader Screen", {}));
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_TRUE(loader.LoadScene("Loader Next", "Loader Screen", {}));
    // This scene is registered; it is refused because a change is already under way.
    EXPECT_FALSE(loader.LoadScene("Loader Old", "Loader Screen", {}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // Gives up after 600 frames, or 10 s, so a stuck change cannot hang the test.
    runner.Until([&] { return !loader.IsLoading(); }, 600);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Next");
    // One wake shows that the target was brought up once.
    EXPECT_EQ(Marker::awakes, 1);
}

TEST_F(SceneLoaderTest, ARouteEntersItsSceneThroughTheLoadingScreenOrDirectlyWithoutOne) {
    // Ties the loading scene and settings to the target's name, so Load needs only that name. The
    // route covers this target alone: the later load of another scene goes direct.
    SceneLoader::Route("Loader Next", "Loader Screen", {});
    SceneLoader::Load("Loader Next");
    EXPECT_TRUE(SceneLoader::Current().IsLoading());
    runner.Until([&] { return !SceneLoader::Current().IsLoading(); }, 600);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Next");

    SceneLoader::Load("Loader Old"); // no route: the next frame loads it
    EXPECT_FALSE(SceneLoader::Current().IsLoading());
    runner.Step();
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Old");
}

} // namespace
