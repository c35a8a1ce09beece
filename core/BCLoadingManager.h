#pragma once
// A persistent singleton for games that drive their own loading screen:
// derive as `class MyLoader : public BCLoadingManager<MyLoader>` and start
// LoadScene(index, delay) on it. While a load runs it raises LoadProgress
// and LoadWaitTime every frame and calls the two screen hooks at its start
// and end. Scenes are named by build index (their registration order).
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <memory>
#include <string>

namespace Brindlecap::BCHelpers::Base {

template <typename T> class BCLoadingManager : public Singleton<T> {
public:
    engine::Event<float> LoadProgress;
    engine::Event<float> LoadWaitTime;

    // The build index of the scene active when the last load began; -1 before any.
    int PreviousSceneIndex() const { return _previousSceneIndex; }

    virtual void ShowLoadingScreen(int /*current*/, int /*next*/) {}
    virtual void HideLoadingScreen() {}

protected:
    bool DontDestroy() const override { return true; }

    engine::Routine LoadScene(int index, float delay) {
        // 1.
        co_await engine::TimedWait{delay};
        // 2.
        engine::Scene* active = engine::SceneManager::ActiveScene();
        _previousSceneIndex = active ? active->BuildIndex() : -1;
        std::shared_ptr<engine::SceneLoadOperation> operation = StartLoad(index);
        ShowLoadingScreen(_previousSceneIndex, index);
        float waitTime = 0;
        float progress = 0;
        // 3.
        for (;;) {
            if (!operation || operation->IsDone()) {
                HideLoadingScreen();
                co_return;
            }
            LoadProgress.Invoke(progress);
            LoadWaitTime.Invoke(waitTime);
            co_await engine::NextFrame{};
            waitTime += engine::Time::DeltaTime();
            progress = operation->Progress();
        }
    }

    // Begins loading the scene of build index, replacing the current scenes.
    // Null, after a log line, for an index without a scene.
    virtual std::shared_ptr<engine::SceneLoadOperation> StartLoad(int index) {
        const std::string name = engine::SceneManager::NameOfBuildIndex(index);
        if (name.empty()) {
            engine::Log::Error("No scene has build index " + std::to_string(index));
            return nullptr;
        }
        return engine::SceneManager::LoadSceneAsync(name);
    }

private:
    int _previousSceneIndex = -1;
};

} // namespace Brindlecap::BCHelpers::Base
