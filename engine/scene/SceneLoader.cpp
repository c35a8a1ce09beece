/*
 * Carries out a scene change as a coroutine, Run, which does the waiting, fading and progress,
 * while each change to the set of scenes is left in _pending for a hook in the Input phase. Run
 * suspends until the hook has emptied _pending, so its lambdas can refer to Run's own variables.
 * LoadScene admits one run at a time through _loading, and Load decides between such a run and a
 * direct load from the process-wide routes.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct RouteEntry {
    std::string loadingScene;
    SceneLoadSettings settings;
};
// Like the scene builders: registered once per process.
std::map<std::string, RouteEntry>& Routes() {
    static std::map<std::string, RouteEntry> routes;
    return routes;
}
} // namespace

SceneLoader::SceneLoader(Engine& engine) : _engine(engine) {
    _hook = _engine.AddHook(FramePhase::Input, [this] {
        if (!_pending)
            return;
        // The change is taken out and _pending cleared before the call, so a change queued during
        // the call isn't wiped. The explicit null is needed because a moved-from std::function is
        // left in an unspecified state.
        auto change = std::move(_pending);
        _pending = nullptr;
        change();
    });
}

SceneLoader::~SceneLoader() = default; // the hook goes with the engine

SceneLoader& SceneLoader::Current() {
    return Engine::Current().Service<SceneLoader>();
}

void SceneLoader::Route(const std::string& target, const std::string& loadingScene,
                        const SceneLoadSettings& settings) {
    Routes()[target] = {loadingScene, settings};
}

void SceneLoader::ClearRoute(const std::string& target) {
    Routes().erase(target);
}

void SceneLoader::Load(const std::string& target) {
    auto it = Routes().find(target);
    if (it == Routes().end() || !SceneManager::IsRegistered(it->second.loadingScene)) {
        SceneManager::LoadScene(target);
        return;
    }
    Current().LoadScene(target, it->second.loadingScene, it->second.settings);
}

bool SceneLoader::LoadScene(const std::string& target, const std::string& loadingScene,
                            const SceneLoadSettings& settings) {
    if (_loading) {
        Log::Warning("A scene change is already under way; \"" + target + "\" is not loaded again.");
        return false;
    }
    // Both names are checked before _loading is set, so a refusal leaves the loader free for the
    // next call.
    for (const std::string& name : {target, loadingScene})
        if (!SceneManager::IsRegistered(name)) {
            Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
            return false;
        }
    _loading = true;
    _progress = 0;
    // Run takes its parameters by value: they live in the coroutine's frame after this call has
    // returned, when references could dangle.
    _engine.Routines().Start(nullptr, Run(target, loadingScene, settings));
    return true;
}

Scene* SceneLoader::Loaded(int handle) const {
    // 0 stands for no scene. It is also a Scene's default handle, so it must not reach the search.
    if (handle == 0)
        return nullptr;
    for (Scene* scene : _engine.LoadedScenes())
        if (scene->Handle() == handle)
            return scene;
    return nullptr;
}

void SceneLoader::SetScreenAlpha(float alpha) {
    Scene* screen = Loaded(_screen);
    if (!screen)
        return;
    for (GameObject* root : screen->RootObjects())
        if (root->GetComponent<Canvas>()) {
            CanvasGroup* group = root->GetComponent<CanvasGroup>();
            if (!group)
                group = root->AddComponent<CanvasGroup>();
            group->SetAlpha(alpha);
            return;
        }
}

Routine SceneLoader::Fade(float from, float to, float duration) {
    SetScreenAlpha(from);
    // Over 0.25 s with frames of 0.1 s, a fade from 0 to 1 sets 0, 0.4 and 0.8, then exactly 1
    // after the loop. A duration of 0 skips the loop and with it the division.
    for (float t = 0; t < duration; t += Time::UnscaledDeltaTime()) {
        SetScreenAlpha(from + (to - from) * (t / duration));
        co_await NextFrame{};
    }
    SetScreenAlpha(to);
}

Routine SceneLoader::Run(std::string target, std::string loadingScene, SceneLoadSettings settings) {
    // 1. The loading screen over the current scenes; a loading screen that
    // is already up (the app's first scene) is carried on, its bar full.
    Scene* shown = _engine.FindScene(loadingScene);
    if (shown && shown->IsLoaded()) {
        _screen = shown->Handle();
        // Starting full makes the bar loop below end on its first pass, after a single OnProgress.
        _progress = 1;
    } else {
        co_await TimedWait{settings.DelayBeforeEntryFade, true};
        _pending = [&] {
            Scene* screen = _engine.LoadSceneNow(loadingScene, LoadSceneMode::Additive);
            _screen = screen ? screen->Handle() : 0;
            SetScreenAlpha(0);
        };
        co_await WaitUntil{[this] { return !_pending; }};
        co_await Fade(0, 1, settings.EntryFadeDuration);
        co_await TimedWait{settings.DelayAfterEntryFade, true};
    }
    // 2. The old scenes go; the target is built and held.
    _pending = [&] {
        if (settings.UnloadOtherScenes)
            for (Scene* scene : _engine.LoadedScenes())
                if (scene->Handle() != _screen)
                    _engine.UnloadScene(scene);
        // The scene that was active may just have been unloaded, so the loading scene takes that
        // role while the target is built and held.
        _engine.SetActiveScene(Loaded(_screen));
        Scene* next = _engine.LoadSceneNow(target, LoadSceneMode::Additive, false);
        _target = next ? next->Handle() : 0;
    };
    co_await WaitUntil{[this] { return !_pending; }};
    // 3. Scenes build in one step, so the load itself is done; the bar follows.
    const float loaded = 1;
    for (;;) {
        // At a speed of 0.85 and frames of 0.1 s the bar gains 0.085 a frame and fills in 12
        // steps; the minimum stops it at 1, which ends the loop.
        _progress = settings.InterpolateProgress
                        ? std::min(loaded, _progress + settings.ProgressBarSpeed * Time::UnscaledDeltaTime())
                        : loaded;
        // Raised before the exit test, so listeners also receive the final 1.
        _onProgress.Invoke(_progress);
        if (_progress >= loaded)
            break;
        co_await NextFrame{};
    }
    // 4. The game appears behind the screen, which fades away.
    co_await TimedWait{settings.DelayBeforeExitFade, true};
    _pending = [&] {
        if (Scene* next = Loaded(_target); next && next->IsHeld())
            _engine.ActivateScene(next);
    };
    co_await WaitUntil{[this] { return !_pending; }};
    // Listeners hear of the target before the exit fade begins. Nothing is raised if it failed to
    // load or was unloaded meanwhile.
    if (Scene* next = Loaded(_target))
        _onLoaded.Invoke(*next);
    co_await Fade(1, 0, settings.ExitFadeDuration);
    _pending = [&] {
        _engine.UnloadScene(Loaded(_screen));
        _engine.SetActiveScene(Loaded(_target));
    };
    co_await WaitUntil{[this] { return !_pending; }};
    _screen = 0;
    _target = 0;
    // Cleared last, because a new run admitted earlier would overwrite the _screen and _target
    // still in use here.
    _loading = false;
}

} // namespace engine
