#pragma once
// The burst shown on a tile that has just received a nest: a ring that
// grows and fades out, then goes back to its pool (engine::ObjectPool), to
// be shown again on the next drop.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
class Template;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class PlaceEffect : public engine::Component {
public:
    static constexpr float Duration = 0.35f;

    void SetRenderer(engine::SpriteRenderer* renderer) { _renderer = renderer; }

    // A burst of template on tile: a kept one, or a new one.
    static void Show(const engine::Template& effect, engine::Transform& tile);
    // The pool's call once the burst waits in it: the ring is opaque again.
    void OnParked();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::SpriteRenderer* _renderer = nullptr;
    // The ring's colour as built, before any fade.
    engine::Color _color;
};

} // namespace Clutchbound::Gameplay
