/*
 * Keeps the "SafeArea" child of each canvas anchored, and reports screen changes through one
 * shared event. Awake lists the instance, finds its child and applies the area at once. After
 * that, Update lets the front of the shared list compare the screen with the last recorded values,
 * on behalf of all instances. OnDestroy takes the instance off the list, which hands the polling
 * on.
 */
#include "core/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFit.h"

#include <algorithm>

namespace Brindlecap::BCHelpers::Component::UI {

namespace {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
constexpr bool kMobilePlatform = true;
#else
// Step 1 of CheckScreen is then skipped, so a window going from tall to wide is reported by step 3
// as a resolution change.
constexpr bool kMobilePlatform = false;
#endif

engine::Vector2 Resolution() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}
} // namespace

SafeArea::Shared& SafeArea::State() {
    return engine::Engine::Current().Service<Shared>();
}

const std::vector<SafeArea*>& SafeArea::SafeAreas() {
    return State().SafeAreas;
}

engine::Event<>& SafeArea::OnResolutionOrOrientationChanged() {
    return State().OnResolutionOrOrientationChanged;
}

SafeArea::ScreenOrientation SafeArea::Orientation() {
    // The comparison is strict, so a square screen counts as portrait.
    return engine::Screen::Width() > engine::Screen::Height() ? ScreenOrientation::Landscape
                                                              : ScreenOrientation::Portrait;
}

void SafeArea::Awake() {
    Shared& shared = State();
    if (std::find(shared.SafeAreas.begin(), shared.SafeAreas.end(), this) == shared.SafeAreas.end())
        shared.SafeAreas.push_back(this);
    _canvas = GetComponent<engine::Canvas>();
    _safeAreaTransform = nullptr;
    // The search ends at the first child that has both the name and a RectTransform; if none has,
    // the reference stays null and ApplySafeArea does nothing.
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().Name() == "SafeArea")
            if (auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>()) {
                _safeAreaTransform = rect;
                break;
            }
    // Only the first instance records the starting values. A later one must not overwrite them, or
    // a change not yet polled would be lost.
    if (!shared._screenChangeVarsInitialized) {
        shared._lastOrientation = Orientation();
        shared._lastResolution = Resolution();
        shared._lastSafeArea = engine::Screen::SafeArea();
        shared._screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void SafeArea::ApplySafeArea() {
    engine::RectTransform* rect = _safeAreaTransform.Get();
    if (!rect)
        return;
    // The canvas may be a strip of a wide window; the fraction is of its own rectangle.
    engine::Canvas* canvas = _canvas.Get();
    engine::AnchorToSafeArea(*rect, canvas ? canvas->PixelRect() : engine::Screen::ViewRect());
}

void SafeArea::Update() {
    const Shared& shared = State();
    if (shared.SafeAreas.empty() || shared.SafeAreas.front() != this)
        return;
    CheckScreen();
}

void SafeArea::CheckScreen() {
    Shared& shared = State();
    // 1. A turned phone: one notice, with the resolution recorded so that
    // step 3 does not raise it a second time.
    if (kMobilePlatform && Orientation() != shared._lastOrientation) {
        shared._lastOrientation = Orientation();
        shared._lastResolution = Resolution();
        shared.OnResolutionOrOrientationChanged.Invoke();
    }
    // 2.
    const engine::Rect area = engine::Screen::SafeArea();
    if (!(area == shared._lastSafeArea)) {
        shared._lastSafeArea = area;
        const std::vector<SafeArea*> all = shared.SafeAreas; // an apply may not change the list, but be safe
        for (SafeArea* instance : all)
            instance->ApplySafeArea();
    }
    // 3.
    if (Resolution() != shared._lastResolution) {
        shared._lastResolution = Resolution();
        shared.OnResolutionOrOrientationChanged.Invoke();
    }
}

void SafeArea::OnDestroy() {
    if (!engine::Engine::HasCurrent())
        return;
    // Erasing keeps the order of the rest, so after the front one leaves, the second becomes the
    // front and polls from its next Update.
    std::erase(State().SafeAreas, this);
}

} // namespace Brindlecap::BCHelpers::Component::UI
