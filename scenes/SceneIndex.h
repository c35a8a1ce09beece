#pragma once
// The names of the game's three scenes, and how the game enters "Game":
// always through the loading scene, with the same fades and bar, from the
// home screen's play button and from a restart after game over.
#include "engine/scene/SceneLoader.h"

namespace Clutchbound::General {

struct SceneIndex {
    static constexpr const char* Home = "Home";
    static constexpr const char* Game = "Game";
    static constexpr const char* Loading = "Loading";

    // 0.25 s fade in, 0.1 s after it, 0.25 s before the fade out, 0.2 s out;
    // the bar follows the load at 0.85 a second; every other scene unloads.
    static engine::SceneLoadSettings GameLoadSettings() {
        engine::SceneLoadSettings settings;
        settings.InterpolateProgress = true;
        settings.ProgressBarSpeed = 0.85f;
        settings.DelayBeforeEntryFade = 0;
        settings.EntryFadeDuration = 0.25f;
        settings.DelayAfterEntryFade = 0.1f;
        settings.DelayBeforeExitFade = 0.25f;
        settings.ExitFadeDuration = 0.2f;
        settings.UnloadOtherScenes = true;
        return settings;
    }
};

} // namespace Clutchbound::General
