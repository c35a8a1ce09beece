#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all; // creation order
    return all;
}

// Walks a canvas's elements in drawing order, handing each graphic its
// rectangle, its map into canvas space, the group alpha above it and
// whether the groups above let pointers reach it.
template <typename Visit>
void Walk(const GameObject& go, const Affine2& toCanvas, const Rect& rect, float alpha, bool blocks,
          Visit& visit) {
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        alpha *= group->Alpha();
        blocks = blocks && group->BlocksRaycasts();
    }
    // By index, and with no list made: this runs for every element every frame.
    const auto& components = go.Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* g = dynamic_cast<Graphic*>(components[i].get()); g && !g->IsDestroying() && g->Enabled())
            visit(*g, rect, toCanvas, alpha, blocks);
    for (Transform* child : go.GetTransform().Children()) {
        const GameObject& c = child->GetGameObject();
        if (!c.ActiveSelf())
            continue;
        auto* rt = c.GetComponent<RectTransform>();
        if (!rt)
            continue; // not a UI element
        Walk(c, toCanvas * rt->LocalToParent(rect), rt->RectIn(rect), alpha, blocks, visit);
    }
}

// The root canvases in SortingOrder, creation order among equals. Refilled
// on each call (drawing, each pointer's raycast) into one list that keeps its
// capacity; the caller is done with it before the next call.
const std::vector<Canvas*>& RootCanvasesInOrder() {
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : Canvases()) {
        if (!c->IsActiveAndEnabled())
            continue;
        Transform* parent = c->GetTransform().Parent();
        if (parent && parent->GetGameObject().GetComponentInParent<Canvas>())
            continue; // nested: drawn as part of its root
        roots.push_back(c);
    }
    // An insertion sort: stable without stable_sort's buffer, and a handful of canvases.
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t k = i; k > 0 && roots[k]->SortingOrder() < roots[k - 1]->SortingOrder(); --k)
            std::swap(roots[k], roots[k - 1]);
    return roots;
}
} // namespace

Canvas::Canvas() {
    Canvases().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Canvases(), this);
}

float Canvas::ScaleFactor() const {
    const Rect view = Screen::ViewRect();
    float sw = view.width / _reference.x;
    float sh = view.height / _reference.y;
    float m = std::clamp(_match, 0.0f, 1.0f);
    return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
}

Vector2 Canvas::Size() const {
    float sf = ScaleFactor();
    return Screen::ViewRect().Size() / sf;
}

Rect Canvas::PixelRect() const {
    return Screen::ViewRect();
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
    return (screen - PixelRect().Min()) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvas) const {
    return canvas * ScaleFactor() + PixelRect().Min();
}

void Canvas::Draw(DrawList& list) const {
    float sf = ScaleFactor();
    // Canvas space: origin bottom-left, y up; pixels: origin top-left, y down.
    const Rect view = PixelRect();
    const float screenHeight = static_cast<float>(Screen::Height());
    list.SetView({sf, -sf}, {view.x, screenHeight - view.y});
    const Rect clip{view.x, screenHeight - view.YMax(), view.width, view.height};
    list.SetClipRect(clip);
    Vector2 size = Size();
    auto visit = [&](const Graphic& g, const Rect& rect, const Affine2& toCanvas, float alpha, bool) {
        Color c = Modulate(g.Color(), g.Tint());
        c.a *= alpha;
        if (c.a <= 0)
            return;
        if (!g.SpansScreen()) {
            g.Populate(list, rect, toCanvas, sf, c);
            return;
        }
        list.ClearClipRect();
        g.Populate(list, rect, toCanvas, sf, c);
        list.SetClipRect(clip);
    };
    Walk(GetGameObject(), Affine2::Translation(size / 2), Rect(-size.x / 2, -size.y / 2, size.x, size.y),
         1.0f, true, visit);
    list.ClearClipRect();
}

Graphic* Canvas::Raycast(Vector2 screen) const {
    if (!PixelRect().Contains(screen))
        return nullptr; // beside a strip view: no UI there
    Vector2 point = ScreenToCanvasPoint(screen);
    Vector2 size = Size();
    Graphic* top = nullptr;
    auto visit = [&](Graphic& g, const Rect& rect, const Affine2& toCanvas, float, bool blocks) {
        if (blocks && g.RaycastTarget() && rect.Contains(toCanvas.Inverse().Apply(point)))
            top = &g; // later in drawing order lies on top
    };
    Walk(GetGameObject(), Affine2::Translation(size / 2), Rect(-size.x / 2, -size.y / 2, size.x, size.y),
         1.0f, true, visit);
    return top;
}

void Canvas::DrawAll(DrawList& list) {
    for (Canvas* c : RootCanvasesInOrder())
        c->Draw(list);
}

Graphic* Canvas::RaycastAll(Vector2 screen) {
    const auto& roots = RootCanvasesInOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Graphic* g = (*it)->Raycast(screen))
            return g;
    return nullptr;
}

} // namespace engine
