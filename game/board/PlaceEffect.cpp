/*
 * Plays one burst and recycles it: Show takes it from the pool under the tile, Start grows it
 * while its alpha fades over the same Duration, and the end of the fade gives it back. Awake keeps
 * the unfaded colour that OnParked restores.
 */
#include "game/board/PlaceEffect.h"

#include "engine/audio/FeedbackPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Clutchbound::Gameplay {

void PlaceEffect::Show(const engine::Template& effect, engine::Transform& tile) {
    engine::ObjectPool<PlaceEffect>::Current().Take(effect, &tile);
}

void PlaceEffect::Awake() {
    if (_renderer)
        _color = _renderer->Color();
}

// The fade leaves the alpha at 0 and the next one starts from the ring's current alpha, so without
// this a reused ring would stay invisible.
void PlaceEffect::OnParked() {
    if (_renderer)
        _renderer->SetColor(_color);
}

void PlaceEffect::Start() {
    // Its sound and the like come with the template.
    if (auto* feedback = GetComponent<engine::FeedbackPlayer>())
        feedback->PlayFeedbacks();
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vector3::One() * 0.6f);
    engine::Tweens::Scale(transform, 1.35f, Duration).SetEase(engine::Ease::OutQuad);
    // The tween callbacks run on later frames, so they hold Refs and check them in case the burst
    // or its ring is gone by then.
    engine::Ref<PlaceEffect> self(this);
    if (engine::SpriteRenderer* renderer = _renderer) {
        engine::Ref<engine::SpriteRenderer> ring(renderer);
        engine::Tweens::To([ring] { return ring ? ring->Color().a : 0.0f; },
                           [ring](float a) {
                               if (ring) {
                                   engine::Color c = ring->Color();
                                   c.a = a;
                                   ring->SetColor(c);
                               }
                           },
                           0.0f, Duration)
            .SetTarget(renderer)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([self] {
                if (PlaceEffect* done = self.Get())
                    engine::ObjectPool<PlaceEffect>::Current().Return(*done);
            });
    } else {
        // Without a ring no fade would ever complete, so the burst goes back at once.
        engine::ObjectPool<PlaceEffect>::Current().Return(*this);
    }
}

} // namespace Clutchbound::Gameplay
