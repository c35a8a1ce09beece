// The loading scene between scenes: a restart after game over goes through
// it with its bar, and opened first it reads the content and goes on.
#include "scenes/LoadingScene.h"

#include "GameSceneFixture.h"
#include "core/Filler.h"
#include "data/NTPManager.h"
#include "engine/scene/SceneLoader.h"
#include "scenes/SceneIndex.h"

namespace {

using Clutchbound::Gameplay::GameManager;
using Clutchbound::General::SceneIndex;

class LoadingSceneTest : public testsupport::GameSceneFixture {
protected:
    LoadingSceneTest() {
        Clutchbound::General::GameScene::Register();
        Clutchbound::General::LoadingScene::Register();
    }
    // Other tests of this program restart the game directly.
    ~LoadingSceneTest() override { engine::SceneLoader::ClearRoute(SceneIndex::Game); }

    bool Loaded(const char* name) const { return engine::SceneManager::GetSceneByName(name) != nullptr; }
};

TEST_F(LoadingSceneTest, ARestartGoesThroughTheLoadingScreenAndStartsAgain) {
    LaterPlayRecord();
    engine::SceneManager::LoadScene(SceneIndex::Game);
    ASSERT_TRUE(
        run.Until([] { return GameManager::Instance() && GameManager::Instance()->HasStarted(); }, 600));
    engine::Ref<GameManager> first(GameManager::Instance());
    first->RestartGame();
    ASSERT_TRUE(run.Until([this] { return Loaded(SceneIndex::Loading); }, 10));
    // The old game shows under the screen while it fades in, then goes.
    EXPECT_TRUE(first);
    ASSERT_TRUE(run.Until([&] { return !first; }, 60));
    // Its bar shows the loader's progress.
    auto* bar = engine::FindObjectOfType<Brindlecap::BCHelpers::Component::UI::Filler>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(run.Until([] { return engine::SceneLoader::Current().Progress() > 0.5f; }, 120));
    ASSERT_TRUE(run.Until([] { return !engine::SceneLoader::Current().IsLoading(); }, 600));
    EXPECT_FALSE(Loaded(SceneIndex::Loading));
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), SceneIndex::Game);
    ASSERT_TRUE(
        run.Until([] { return GameManager::Instance() && GameManager::Instance()->HasStarted(); }, 600));
    // One change at a time: a second restart while one runs is refused.
    GameManager::Instance()->RestartGame();
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(log.Count("A scene change is already under way; \"Game\" is not loaded again."), 1);
}

TEST_F(LoadingSceneTest, OpenedFirstItFillsItsBarAndGoesOn) {
    engine::SceneManager::LoadScene(SceneIndex::Loading);
    run.Step();
    ASSERT_TRUE(Loaded(SceneIndex::Loading));
    run.Seconds(0.5f);
    EXPECT_TRUE(Loaded(SceneIndex::Loading));
    ASSERT_TRUE(run.Until([this] { return !Loaded(SceneIndex::Loading); }, 240));
    const std::string next =
        engine::SceneManager::IsRegistered(SceneIndex::Home) ? SceneIndex::Home : SceneIndex::Game;
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), next);
}

// A player's window asks network time from the first scene on; the clock
// here is the device's (no network), so no server is asked.
TEST_F(LoadingSceneTest, WithNetworkTimeTheFirstLoadingScreenMakesOneNTPManagerThatOutlivesIt) {
    using Brindlecap::BCHelpers::NTPManager;
    NTPManager::InternetReachable = [] { return false; };
    Clutchbound::General::LoadingScene::Register(true);
    engine::SceneManager::LoadScene(SceneIndex::Loading);
    run.Step();
    engine::Ref<NTPManager> made(NTPManager::Instance());
    ASSERT_TRUE(made);
    ASSERT_TRUE(run.Until([this] { return !Loaded(SceneIndex::Loading); }, 240));
    EXPECT_TRUE(made); // kept on load, as the save manager is
    EXPECT_EQ(engine::FindObjectsOfType<NTPManager>().size(), 1u);
    NTPManager::InternetReachable = nullptr;
}

TEST_F(LoadingSceneTest, WithoutNetworkTimeNoServerIsAsked) {
    engine::SceneManager::LoadScene(SceneIndex::Loading);
    run.Step();
    EXPECT_EQ(Brindlecap::BCHelpers::NTPManager::Instance(), nullptr);
}

} // namespace
