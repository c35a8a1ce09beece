/*
 * Reads the backdrop's record, makes a renderer for each piece and places the pieces by the
 * camera's rectangles. Whether Bottom is set decides between band and picture, and this one choice
 * steers reading, creation and layout alike. SetRecord has to come before Start for the first
 * layout to place the pieces; those added later wait for a size change. The ids of the two size
 * listeners are kept so that OnDestroy can remove them.
 */
#include "scenes/Backdrop.h"

#include "core/ScreenManager.h"
#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Clutchbound::General {

using Brindlecap::BCScreenManager::ScreenManager;

namespace {
// Bands reach a little past the sides of the view, so no edge shows.
constexpr float kBandBleed = 0.04f;
} // namespace

void BackdropRecord::Piece::Read(engine::RecordReader& r) {
    Sprite = r.Required<engine::SpriteName>("Sprite").value;
    Order = r.Optional("Order", Order);
    Bottom = r.Optional("Bottom", std::optional<float>{});
    Top = r.Optional("Top", std::optional<float>{});
    // The test below and Layout read *Top after checking Bottom alone, so the two must be both set
    // or both absent. The error points at the one that is present.
    if (Bottom.has_value() != Top.has_value())
        r.FailAt(Bottom ? "Bottom" : "Top", "a band needs both its Bottom and its Top");
    // Equal edges are refused as well, since the band would have no height.
    if (Bottom && *Top <= *Bottom)
        r.FailAt("Top", "must be above Bottom");
    if (Bottom && r.Has("Position"))
        r.FailAt("Position", "a band spans the view's width and has no position");
    if (!Bottom)
        Position = r.Required<engine::Vector2>("Position");
    Scale = r.Optional("Scale", Scale);
    FlipX = r.Optional("FlipX", FlipX);
}

void BackdropRecord::Read(engine::RecordReader& r) {
    Pieces = r.Array<Piece>("Pieces");
}

void Backdrop::SetRecord(const BackdropRecord& record) {
    for (const BackdropRecord::Piece& piece : record.Pieces) {
        engine::GameObject* go = engine::GameObject::Create(piece.Sprite, &GetTransform());
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(piece.Sprite);
        renderer->SetSortingOrder(piece.Order);
        renderer->SetFlipX(piece.FlipX);
        // The backdrop alone fills the bars beside a portrait view on a wide window.
        renderer->SetSpansScreen(true);
        // A band gets its size from Layout, so its Scale has no effect; only pictures are scaled,
        // and only once, here.
        if (piece.Bottom)
            renderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
        else
            go->GetTransform().SetLocalScale({piece.Scale, piece.Scale, 1});
        // The piece is stored with its renderer because each later layout works out the place
        // again from its fractions.
        _pieces.push_back({piece, renderer});
    }
}

void Backdrop::Start() {
    Layout();
    // Laid out again whenever the window's pixel size or the camera's
    // world size changes (the bands reach past the view on a wide window).
    if (ScreenManager* screen = ScreenManager::Instance()) {
        _screenManager = screen;
        // The callbacks hold a Ref and ask it on each event instead of capturing this, so an event
        // that comes after the backdrop is gone does nothing.
        engine::Ref<Backdrop> self(this);
        _screenListener = screen->OnScreenSizeChange.Add([self](engine::Vector2Int) {
            if (Backdrop* backdrop = self.Get())
                backdrop->Layout();
        });
        _worldListener = screen->OnScreenWorldSizeChange.Add([self](float, float) {
            if (Backdrop* backdrop = self.Get())
                backdrop->Layout();
        });
    }
}

void Backdrop::OnDestroy() {
    // Removal goes to the manager that gave out the ids, not to whichever is the current instance.
    // If Start found none, there is nothing to remove.
    if (ScreenManager* screen = _screenManager.Get()) {
        screen->OnScreenSizeChange.Remove(_screenListener);
        screen->OnScreenWorldSizeChange.Remove(_worldListener);
    }
}

void Backdrop::Layout() {
    engine::Camera* camera = ScreenManager::Camera();
    if (!camera)
        return;
    // Bands span the whole window; pictures keep to the camera's view, so
    // the clouds sit where they do on a phone.
    const engine::Rect screen = camera->ScreenWorldRect();
    const engine::Rect view = camera->WorldRect();
    // Fractions of a view without extent would put the pieces on one line or point, so they stay
    // where they are.
    if (view.width <= 0 || view.height <= 0)
        return;
    for (const Placed& placed : _pieces) {
        const BackdropRecord::Piece& piece = placed.piece;
        engine::Transform& transform = placed.renderer->GetTransform();
        if (piece.Bottom) {
            const engine::Vector2 pivot =
                placed.renderer->Sprite() ? placed.renderer->Sprite()->Pivot() : engine::Vector2{0.5f, 0.5f};
            // On a screen 10 units wide the band is 10.8 wide, 0.4 over on each side. Its height
            // follows the view, not the screen: Bottom 0.55 and Top 1 in a view 20 high give 9.
            const engine::Vector2 size{screen.width * (1 + 2 * kBandBleed),
                                       (*piece.Top - *piece.Bottom) * view.height};
            placed.renderer->SetSize(size);
            // The position is that of the pivot, so pivot times size is added to the band's
            // lower-left corner. In the same example a pivot of 0.5 adds 5.4 to a left edge at
            // -0.4, which is 5, the middle of the screen.
            transform.SetPosition({screen.x - screen.width * kBandBleed + pivot.x * size.x,
                                   view.y + *piece.Bottom * view.height + pivot.y * size.y, 0});
        } else {
            transform.SetPosition(
                {view.x + piece.Position.x * view.width, view.y + piece.Position.y * view.height, 0});
        }
    }
}

} // namespace Clutchbound::General
