/*
 * Builds a frame as one DrawList and hands it to the display. BuildFrame lays down the world
 * first, with cull and clip rectangles set per renderable, then lets the canvases add theirs, so
 * the UI ends up on top. RenderFrame draws on each call; RenderFrameIfChanged keeps the last drawn
 * list beside the new one and skips drawing when nothing differs. Presenting is left to the
 * caller, except in the hook that Install adds.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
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

// The view rectangle in the target's pixels, top row first.
Rect ViewInPixels(Vector2Int pixelSize) {
    const Rect view = Screen::ViewRectFor(pixelSize);
    // The view counts y from the bottom, so its top edge, YMax, becomes the first row once
    // subtracted from the target's height.
    return {view.x, static_cast<float>(pixelSize.y) - view.YMax(), view.width, view.height};
}

void BuildWorld(DrawList& list, const Camera& camera, Vector2Int pixelSize) {
    // World y grows up, pixel y grows down; the camera's centre is the view's centre.
    const Rect view = ViewInPixels(pixelSize);
    const Rect whole(0, 0, static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y));
    // OrthographicSize is half the view's height in world units: a view 1920 pixels tall with size
    // 5 gives 192 pixels per unit.
    float ppu = view.height / (2 * camera.OrthographicSize());
    Vector3 eye = camera.GetTransform().Position();
    const Vector2 centre = view.Center();
    // The offset puts the eye on the view's centre. At 192 pixels per unit, eye (2, 1) and centre
    // (540, 960) give (156, 1152), so world (2, 1) lands on x = 384 + 156 = 540, y = -192 + 1152 =
    // 960.
    list.SetView({ppu, -ppu}, {centre.x - eye.x * ppu, centre.y + eye.y * ppu});
    const bool strip = !(view == whole);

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
        // Creation indices are unique, so no two keys tie and std::sort, which is not stable,
        // still gives a repeatable order.
        return a.creation < b.creation;
    });
    for (const SortKey& k : keys) {
        // Only backdrops reach past a strip view into the bars beside it.
        if (strip && !k.renderable->SpansScreen()) {
            list.SetCullRect(view);
            list.SetClipRect(view);
        } else {
            list.SetCullRect(whole);
            list.ClearClipRect();
        }
        k.renderable->Draw(list);
    }
    // Undo the last renderable's rectangles, or the canvases drawn next would inherit its clip.
    list.SetCullRect(whole);
    list.ClearClipRect();
}
} // namespace

void Renderer::BuildFrame(DrawList& list, Vector2Int pixelSize) {
    list.Clear();
    list.SetCullRect(Rect(0, 0, static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y)));
    if (Camera* camera = Camera::Main())
        BuildWorld(list, *camera, pixelSize);
    Canvas::DrawAll(list);
}

namespace {
Color Background() {
    Camera* camera = Camera::Main();
    return camera ? camera->BackgroundColor() : Color(0, 0, 0, 1);
}

Renderer::Stats Draw(Display& display, const DrawList& list, Color background) {
    display.Clear(background);
    display.Submit(list);
    Renderer::Stats stats;
    stats.batches = list.Batches().size();
    stats.vertices = list.Vertices().size();
    return stats;
}
} // namespace

Renderer::Stats Renderer::RenderFrame(Display& display) {
    static DrawList list; // keeps its capacity between frames
    BuildFrame(list, display.PixelSize());
    return Draw(display, list, Background());
}

bool Renderer::RenderFrameIfChanged(Display& display) {
    // The frame last drawn and the one being built; swapped, never copied,
    // so both keep their capacity.
    static DrawList lists[2];
    static int drawn = 0;
    static uint64_t drawnOn = 0;
    static Color drawnBackground;
    DrawList& building = lists[1 - drawn];
    Color background = Background();
    BuildFrame(building, display.PixelSize());
    if (!display.NeedsRedraw() && drawnOn == display.Id() && background == drawnBackground &&
        building.SameDrawingAs(lists[drawn]))
        return false;
    Draw(display, building, background);
    // Swap only after a real draw: on the early return the drawn list stays the reference and the
    // next call rebuilds the other one.
    drawn = 1 - drawn;
    drawnOn = display.Id();
    drawnBackground = background;
    return true;
}

int Renderer::Install(Engine& engine, Display& display, bool present) {
    // The hook keeps a bare pointer, so the display must outlive it.
    Display* target = &display;
    return engine.AddHook(FramePhase::Draw, [target, present] {
        RenderFrame(*target);
        if (present)
            target->Present();
    });
}

} // namespace engine
