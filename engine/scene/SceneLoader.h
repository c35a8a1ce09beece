#pragma once
// The additive scene loader: changes scene behind a loading scene, with
// fades and a progress figure for the loading screen's bar.
//
//   1. after DelayBeforeEntryFade, the loading scene is loaded over the
//      current ones and fades in (the CanvasGroup on its first root canvas,
//      added when missing) over EntryFadeDuration; a loading scene already
//      loaded (the app's first scene) is taken as it is, its bar full;
//   2. after DelayAfterEntryFade the other scenes are unloaded (persistent
//      objects stay) and the target is built, held inactive;
//   3. the bar's Progress moves towards the load's progress at
//      ProgressBarSpeed per second (or jumps, without interpolation);
//   4. once the bar is full, after DelayBeforeExitFade, the target is
//      activated (it becomes the active scene and starts) and the loading
//      scene fades out over ExitFadeDuration and is unloaded.
// Waits and fades run on real time, so a paused game changes scene too.
// Scene structure changes at the start of a frame, as scene loads do.
//
// A route makes a scene always entered through its loading scene:
//   SceneLoader::Route("Game", "Loading", settings);   // at start-up
//   SceneLoader::Load("Game");                         // from anywhere
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace engine {

class Engine;
class Scene;

struct SceneLoadSettings {
    bool InterpolateProgress = true;
    float ProgressBarSpeed = 0.85f;
    float DelayBeforeEntryFade = 0;
    float EntryFadeDuration = 0.25f;
    float DelayAfterEntryFade = 0.1f;
    float DelayBeforeExitFade = 0.25f;
    float ExitFadeDuration = 0.2f;
    // Unload every other scene before the target loads.
    bool UnloadOtherScenes = true;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The current engine's loader.
    static SceneLoader& Current();

    // Changes to target behind loadingScene. False, after a log line, when a
    // change is already under way or a scene is not registered.
    bool LoadScene(const std::string& target, const std::string& loadingScene,
                   const SceneLoadSettings& settings);

    // Registers (once per process, like the scenes) the loading scene and
    // settings through which target is always entered.
    static void Route(const std::string& target, const std::string& loadingScene,
                      const SceneLoadSettings& settings);
    // Enters target through its route; a scene without a route, or whose
    // loading scene is not registered, loads directly (next frame).
    static void Load(const std::string& target);
    // Removes target's route: it loads directly again.
    static void ClearRoute(const std::string& target);

    bool IsLoading() const { return _loading; }
    // The figure the loading screen's bar shows, 0..1.
    float Progress() const { return _progress; }
    // Raised every frame of a load with Progress.
    Event<float>& OnProgress() { return _onProgress; }
    // Raised when the target has been activated.
    Event<Scene&>& OnLoaded() { return _onLoaded; }

private:
    Routine Run(std::string target, std::string loadingScene, SceneLoadSettings settings);
    Routine Fade(float from, float to, float duration);
    void SetScreenAlpha(float alpha);

    Engine& _engine;
    int _hook = 0;
    bool _loading = false;
    float _progress = 0;
    // A change of scenes for the start of the next frame; the routine waits
    // until it has run (a plain statement, never a co_await operand).
    std::function<void()> _pending;
    // Scenes by handle: one unloaded meanwhile (by other code) reads as gone.
    Scene* Loaded(int handle) const;
    int _screen = 0;
    int _target = 0;
    Event<float> _onProgress;
    Event<Scene&> _onLoaded;
};

} // namespace engine
