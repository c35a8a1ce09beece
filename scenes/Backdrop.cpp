#include "scenes/Backdrop.h"

#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Clutchbound::General {

namespace {
// Bands reach a little past the sides of the view, so no edge shows.
constexpr float kBandBleed = 0.04f;
} // namespace

void BackdropRecord::Piece::Read(engine::RecordReader& r) {
    Sprite = r.Required<engine::SpriteName>("Sprite").value;
    Order = r.Optional("Order", Order);
    Bottom = r.Optional("Bottom", std::optional<float>{});
    Top = r.Optional("Top", std::optional<float>{});
    if (Bottom.has_value() != Top.has_value())
        r.FailAt(Bottom ? "Bottom" : "Top", "a band needs both its Bottom and its Top");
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
        if (piece.Bottom)
            renderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
        else
            go->GetTransform().SetLocalScale({piece.Scale, piece.Scale, 1});
        _pieces.push_back({piece, renderer});
    }
}

void Backdrop::Start() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    const engine::Rect view = camera->WorldRect();
    if (view.width <= 0 || view.height <= 0)
        return;
    for (const Placed& placed : _pieces) {
        const BackdropRecord::Piece& piece = placed.piece;
        engine::Transform& transform = placed.renderer->GetTransform();
        if (piece.Bottom) {
            const engine::Vector2 pivot =
                placed.renderer->Sprite() ? placed.renderer->Sprite()->Pivot() : engine::Vector2{0.5f, 0.5f};
            const engine::Vector2 size{view.width * (1 + 2 * kBandBleed),
                                       (*piece.Top - *piece.Bottom) * view.height};
            placed.renderer->SetSize(size);
            transform.SetPosition({view.x - view.width * kBandBleed + pivot.x * size.x,
                                   view.y + *piece.Bottom * view.height + pivot.y * size.y, 0});
        } else {
            transform.SetPosition(
                {view.x + piece.Position.x * view.width, view.y + piece.Position.y * view.height, 0});
        }
    }
}

} // namespace Clutchbound::General
