#pragma once
// The orthographic camera. It looks down -z from its transform's position
// and shows OrthographicSize world units above and below its centre; the
// width follows the aspect of the screen's view rectangle (Screen::ViewRect),
// which it fills: the whole screen, or a centred strip of a wide window.
//
// Three coordinate spaces, as the screen-fitting code uses them:
//   world    — units, y up;
//   viewport — 0..1 across the view, (0, 0) bottom-left, (0.5, 0.5) centre;
//   screen   — pixels from the bottom-left corner (Screen, pointer positions).
// z passes through every projection as the distance in front of the camera.
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The active, enabled camera of the highest Depth (the first created of
    // those), or null. Only the main camera draws.
    static Camera* Main();
    // A loading screen's camera sits below the scenes' cameras (depth 0), so
    // it shows only while no scene camera is there.
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0 ? size : 0.0001f; }
    engine::Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(engine::Color c) { _background = c; }

    // The view's size in pixels (the view rectangle, not the whole window).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // The world rectangle the camera's view shows.
    Rect WorldRect() const;
    // The world rectangle the whole screen shows at the view's scale: wider
    // than WorldRect beside a strip view, for backdrops that fill the bars.
    Rect ScreenWorldRect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

private:
    float _orthographicSize = 5;
    int _depth = 0;
    engine::Color _background{0.1f, 0.1f, 0.12f, 1};
};

} // namespace engine
