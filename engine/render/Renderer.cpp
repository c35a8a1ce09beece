#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct SortKey {
    int layer;
    int order;
    uint64_t creation;
    const Renderable* renderable;
};

void BuildWorld(DrawList& list, const Camera& camera, Vector2Int pixelSize) {
    // World y grows up, pixel y grows down; the camera's centre is the target's centre.
    float ppu = static_cast<float>(pixelSize.y) / (2 * camera.OrthographicSize());
    Vector3 eye = camera.GetTransform().Position();
    list.SetView({ppu, -ppu}, {pixelSize.x / 2.0f - eye.x * ppu, pixelSize.y / 2.0f + eye.y * ppu});

    static std::vector<SortKey> keys; // reused frame to frame
    keys.clear();
    for (const Renderable* r : Renderable::All())
        if (r->IsActiveAndEnabled())
            keys.push_back({SortingLayer::GetLayerValueFromID(r->SortingLayerID()), r->SortingOrder(),
                            r->CreationIndex(), r});
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.creation < b.creation;
    });
    for (const SortKey& k : keys)
        k.renderable->Draw(list);
}
} // namespace

void Renderer::BuildFrame(DrawList& list, Vector2Int pixelSize) {
    list.Clear();
    list.SetCullRect(Rect(0, 0, static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y)));
    if (Camera* camera = Camera::Main())
        BuildWorld(list, *camera, pixelSize);
    Canvas::DrawAll(list);
}

Renderer::Stats Renderer::RenderFrame(Display& display) {
    static DrawList list; // keeps its capacity between frames
    Camera* camera = Camera::Main();
    display.Clear(camera ? camera->BackgroundColor() : Color(0, 0, 0, 1));
    BuildFrame(list, display.PixelSize());
    display.Submit(list);
    Stats stats;
    stats.batches = list.Batches().size();
    stats.vertices = list.Vertices().size();
    return stats;
}

int Renderer::Install(Engine& engine, Display& display, bool present) {
    Display* target = &display;
    return engine.AddHook(FramePhase::Draw, [target, present] {
        RenderFrame(*target);
        if (present)
            target->Present();
    });
}

} // namespace engine
