/*
 * Keeps the list from which the main camera is chosen and converts points between world, viewport
 * and screen. World and viewport steps rest on the transform's position, the orthographic size and
 * the aspect; viewport and screen steps rest on the view rectangle alone, and the direct
 * world-to-screen calls chain the two. Nothing is cached, so a resize or a move shows in the next
 * call, and only the position is read from the transform.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace engine {

namespace {
// Live cameras in creation order; a scene has one or two, so a list will do.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
} // namespace

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

Camera* Camera::Main() {
    Camera* main = nullptr;
    // The strict comparison keeps the earlier camera when depths are equal.
    for (Camera* c : Cameras())
        if (c->IsActiveAndEnabled() && (!main || c->_depth > main->_depth))
            main = c;
    return main;
}

int Camera::PixelWidth() const {
    return static_cast<int>(Screen::ViewRect().width);
}
int Camera::PixelHeight() const {
    return static_cast<int>(Screen::ViewRect().height);
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}
float Camera::PixelsPerUnit() const {
    return static_cast<float>(PixelHeight()) / (2 * _orthographicSize);
}

Rect Camera::WorldRect() const {
    Vector3 p = GetTransform().Position();
    float halfH = _orthographicSize, halfW = _orthographicSize * Aspect();
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

Rect Camera::ScreenWorldRect() const {
    const Rect view = Screen::ViewRect();
    const float ppu = PixelsPerUnit();
    const Rect world = WorldRect();
    if (ppu <= 0)
        return world;
    // With a 2000 x 1000 screen, a 1000 x 1000 view at x 500 and size 5, ppu is 100: a camera at x
    // 0 gives a left edge of -5 - 5 = -10 and a width of 20.
    return {world.x - view.x / ppu, world.y - view.y / ppu, static_cast<float>(Screen::Width()) / ppu,
            static_cast<float>(Screen::Height()) / ppu};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = GetTransform().Position();
    float height = 2 * _orthographicSize, width = height * Aspect();
    // z is the plain difference from the camera, which ViewportToWorldPoint adds back.
    return {(world.x - p.x) / width + 0.5f, (world.y - p.y) / height + 0.5f, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 p = GetTransform().Position();
    float height = 2 * _orthographicSize, width = height * Aspect();
    return {p.x + (viewport.x - 0.5f) * width, p.y + (viewport.y - 0.5f) * height, p.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect view = Screen::ViewRect();
    return {(screen.x - view.x) / view.width, (screen.y - view.y) / view.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect view = Screen::ViewRect();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
