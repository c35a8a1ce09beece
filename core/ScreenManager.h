#pragma once
// The part of the world the main camera shows, measured afresh on every
// call, and the world point of a screen ratio ((0, 0) the bottom-left
// corner of the view, (1, 1) the top-right). The board, the group area and
// the fitting components below place themselves with it; they re-fit on
// OnScreenWorldSizeChange, which is raised once per change of the screen's
// pixel size, after the frame's per-frame updates.
//
// The static queries work without an instance, on the engine's main camera,
// so a tool scene with only a camera still measures; without any camera the
// world size reads 0 and callers keep their authored placement.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/render/Camera.h"

namespace Brindlecap::BCScreenManager {

class ScreenManager : public BCHelpers::Base::Singleton<ScreenManager> {
public:
    engine::Event<engine::Vector2Int> OnScreenSizeChange;
    engine::Event<float, float> OnScreenWorldSizeChange;
    engine::Event<> OnOrthographicSizeChange;

    engine::Camera* MainCamera() const { return mainCamera.Get(); }
    void SetMainCamera(engine::Camera* camera) { mainCamera = camera; }

    // The screen size in pixels last recorded, shared by every instance.
    static inline engine::Vector2Int ScreenResolution{};
    static constexpr engine::Vector2Int ReferenceResolution{1080, 1920};

    // The viewport point of the world point one unit right of and above the camera.
    engine::Vector3 EdgeViewportPoint() const;
    // The instance's camera, or the main camera when there is no instance.
    static engine::Camera* Camera();
    static float WorldWidth();
    static float WorldHeight();
    // 9.6 for 1080 x 1920.
    static float ReferenceRatio();

    static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio, float offsetX, float offsetY);
    static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio, engine::Vector2 offset);
    static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio);

    // Sets the camera's orthographic size to ReferenceRatio x ratio, then
    // raises OnOrthographicSizeChange and OnScreenWorldSizeChange.
    static void HandleScreenRatio(float ratio);

    // Records the screen size and raises the two size events; runs when the
    // scene starts and may be called again directly.
    void Start() override;

protected:
    // After every object's Update: a changed pixel size raises the events once.
    void LateUpdate() override;

private:
    void RaiseSizeEvents();

    engine::Ref<engine::Camera> mainCamera;
};

} // namespace Brindlecap::BCScreenManager
