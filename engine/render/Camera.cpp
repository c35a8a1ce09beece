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
    for (Camera* c : Cameras())
        if (c->IsActiveAndEnabled())
            return c;
    return nullptr;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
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

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = GetTransform().Position();
    float height = 2 * _orthographicSize, width = height * Aspect();
    return {(world.x - p.x) / width + 0.5f, (world.y - p.y) / height + 0.5f, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 p = GetTransform().Position();
    float height = 2 * _orthographicSize, width = height * Aspect();
    return {p.x + (viewport.x - 0.5f) * width, p.y + (viewport.y - 0.5f) * height, p.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
