#include "scenes/LoadingScreen.h"

#include "core/Filler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Time.h"
#include "scenes/SceneIndex.h"

#include <algorithm>

namespace Clutchbound::General {

namespace {
// A first start's bar fills at the loader's pace, so both look alike.
constexpr float kBarSpeed = 0.85f;
} // namespace

void LoadingScreen::Start() {
    _followLoader = engine::SceneLoader::Current().IsLoading();
    if (!_followLoader)
        StartRoutine(FirstStart());
}

void LoadingScreen::Update() {
    if (_followLoader)
        if (auto* bar = _bar.Get())
            bar->Set(engine::SceneLoader::Current().Progress());
}

engine::Routine LoadingScreen::FirstStart() {
    // 1. One frame shows the screen before the work begins.
    co_await engine::NextFrame{};
    if (_preload)
        _preload();
    // 2. The bar fills; real time, as the loader's does.
    for (float shown = 0; shown < 1;) {
        shown = std::min(1.0f, shown + kBarSpeed * engine::Time::UnscaledDeltaTime());
        if (auto* bar = _bar.Get())
            bar->Set(shown);
        co_await engine::NextFrame{};
    }
    // 3. The next scene appears behind this screen, which fades away.
    engine::Scene* own = GetGameObject().GetScene();
    if (!_nextScene.empty() && own)
        engine::SceneLoader::Current().LoadScene(_nextScene, own->Name(), SceneIndex::GameLoadSettings());
}

} // namespace Clutchbound::General
