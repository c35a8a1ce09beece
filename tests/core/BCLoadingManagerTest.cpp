/*
 * Drives a scene loader through a headless runner and checks what it reports while the active
 * scene changes. The test loader stores each call and event in public fields, so a test starts a
 * load, steps some frames and then reads the records. Its loading step can be swapped for one that
 * completes at once, which separates a load found done at its first check from one that spans
 * frames. The fixture loads scene A before it creates the loader, so each first load leaves from a
 * known scene.
 */
#include "core/BCLoadingManager.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;
using Brindlecap::BCHelpers::Base::BCLoadingManager;

namespace {

class TestLoader : public BCLoadingManager<TestLoader> {
public:
    bool finishAtOnce = false;
    std::vector<std::pair<int, int>> shown;
    int hidden = 0;
    std::vector<float> progress, waits;

    void Load(int index) { StartRoutine(LoadScene(index, 0)); }
    void ShowLoadingScreen(int current, int next) override { shown.push_back({current, next}); }
    void HideLoadingScreen() override { ++hidden; }

protected:
    void OnAwake() override {
        LoadProgress.Add([this](float p) { progress.push_back(p); });
        LoadWaitTime.Add([this](float w) { waits.push_back(w); });
    }
    std::shared_ptr<SceneLoadOperation> StartLoad(int index) override {
        if (!finishAtOnce)
            return BCLoadingManager<TestLoader>::StartLoad(index);
        // The scene is already switched when the finished operation is returned, so no frame
        // passes in which the load is pending.
        SceneManager::LoadSceneNow(SceneManager::NameOfBuildIndex(index));
        return std::make_shared<SceneLoadOperation>(true);
    }
};

class LoadingManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::Register("Loader Test A", [](Scene&) { GameObject::Create("A"); });
        SceneManager::Register("Loader Test B", [](Scene&) { GameObject::Create("B"); });
    }
    void SetUp() override {
        SceneManager::LoadSceneNow("Loader Test A");
        loader = GameObject::Create("Loader")->AddComponent<TestLoader>();
    }
    HeadlessRunner runner;
    TestLoader* loader = nullptr;
    // Looked up when gtest constructs the fixture, which happens after SetUpTestSuite, so both
    // names are registered by then.
    const int a = SceneManager::BuildIndexOf("Loader Test A");
    const int b = SceneManager::BuildIndexOf("Loader Test B");
};

TEST_F(LoadingManagerTest, ALoadDoneOnItsFirstCheckRaisesNoProgress) {
    loader->finishAtOnce = true;
    loader->Load(b);
    runner.Frames(3);
    EXPECT_TRUE(loader->progress.empty());
    EXPECT_TRUE(loader->waits.empty());
    EXPECT_EQ(loader->hidden, 1);
    ASSERT_EQ(loader->shown.size(), 1u);
    EXPECT_EQ(loader->shown[0], std::make_pair(a, b));
}

TEST_F(LoadingManagerTest, ReportsEveryFrameOfALoadAndRemembersTheSceneItLeft) {
    EXPECT_EQ(loader->PreviousSceneIndex(), -1);
    loader->Load(b);
    runner.Frames(4);
    EXPECT_EQ(loader->PreviousSceneIndex(), a);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loader Test B");
    EXPECT_EQ(loader->hidden, 1);
    // Checked in the frame it began (not done) and found done the next frame.
    EXPECT_EQ(loader->progress, (std::vector<float>{0}));
    EXPECT_EQ(loader->waits, (std::vector<float>{0}));
    // The loader survives the load; the next one remembers B.
    ASSERT_EQ(TestLoader::Instance(), loader);
    loader->Load(a);
    runner.Frames(4);
    EXPECT_EQ(loader->PreviousSceneIndex(), b);
    EXPECT_EQ(loader->hidden, 2);
}

} // namespace
