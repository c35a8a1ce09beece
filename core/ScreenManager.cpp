/*
 * Measures the visible world by projecting a point one unit right of and above the camera, and
 * tells listeners when that size may have changed. The static queries look up the camera on each
 * call and cache nothing. Start, LateUpdate and HandleScreenRatio raise the events, each after the
 * new state is in place, so listeners that query back get current values.
 */
#include "core/ScreenManager.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Brindlecap::BCScreenManager {

namespace {
float UnitsAcross(float edge) {
    // The edge point sits at the centre only for a degenerate view.
    const float share = edge - 0.5f;
    // The share is what one world unit takes of the view, so its inverse is the whole extent: an
    // edge at 0.6 gives 0.1, hence 10 units.
    return share != 0 ? 1 / share : 0;
}
} // namespace

engine::Vector3 ScreenManager::EdgeViewportPoint() const {
    engine::Camera* camera = mainCamera.Get();
    if (!camera)
        return {0.5f, 0.5f, 0};
    const engine::Vector3 eye = camera->GetTransform().Position();
    return camera->WorldToViewportPoint(eye + engine::Vector3{1, 1, 0});
}

engine::Camera* ScreenManager::Camera() {
    if (ScreenManager* instance = Instance())
        if (engine::Camera* camera = instance->MainCamera())
            return camera;
    // Also reached when the instance exists but has no camera set.
    return engine::Camera::Main();
}

float ScreenManager::WorldWidth() {
    engine::Camera* camera = Camera();
    if (!camera)
        return 0;
    const engine::Vector3 eye = camera->GetTransform().Position();
    return UnitsAcross(camera->WorldToViewportPoint(eye + engine::Vector3{1, 1, 0}).x);
}

float ScreenManager::WorldHeight() {
    engine::Camera* camera = Camera();
    if (!camera)
        return 0;
    const engine::Vector3 eye = camera->GetTransform().Position();
    return UnitsAcross(camera->WorldToViewportPoint(eye + engine::Vector3{1, 1, 0}).y);
}

float ScreenManager::ReferenceRatio() {
    return static_cast<float>(std::max(ReferenceResolution.x, ReferenceResolution.y)) / 200.0f;
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio, float offsetX, float offsetY) {
    // Ratio 0.5 maps to world 0 plus the offset. With a world width of 10, ratio.x = 1 gives 5 +
    // offsetX.
    return {(ratio.x - 0.5f) * WorldWidth() + offsetX, (ratio.y - 0.5f) * WorldHeight() + offsetY, 0};
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio, engine::Vector2 offset) {
    return GetScreenWorldPosition(ratio, offset.x, offset.y);
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio) {
    return GetScreenWorldPosition(ratio, 0, 0);
}

void ScreenManager::HandleScreenRatio(float ratio) {
    engine::Camera* camera = Camera();
    if (!camera)
        return;
    // The size must be set before the events, because WorldWidth and WorldHeight measure the
    // camera as it is then. Without an instance the camera still changes, but nobody is told.
    camera->SetOrthographicSize(ReferenceRatio() * ratio);
    if (ScreenManager* instance = Instance()) {
        instance->OnOrthographicSizeChange.Invoke();
        // The world size changed with it: what fits itself to it must hear so.
        instance->OnScreenWorldSizeChange.Invoke(WorldWidth(), WorldHeight());
    }
}

void ScreenManager::Start() {
    ScreenResolution = engine::Screen::Size();
    RaiseSizeEvents();
}

void ScreenManager::LateUpdate() {
    const engine::Vector2Int size = engine::Screen::Size();
    if (size == ScreenResolution)
        return;
    ScreenResolution = size;
    RaiseSizeEvents();
}

void ScreenManager::RaiseSizeEvents() {
    OnScreenSizeChange.Invoke(ScreenResolution);
    OnScreenWorldSizeChange.Invoke(WorldWidth(), WorldHeight());
}

} // namespace Brindlecap::BCScreenManager
