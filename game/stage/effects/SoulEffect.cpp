/*
 * Flies a pooled soul to its target in a routine, runs the caller's arrival actions, fades the
 * picture and returns the object to its pool. Going back undoes what a flight leaves behind, the
 * actions and the faded glow, so actions must be added anew before each Play.
 */
#include "game/stage/effects/SoulEffect.h"

#include "core/ObjectPooler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCObjectPooler::ObjectPooler;

void SoulEffect::OnAddToPool() {
    _onComplete.Clear();
    if (_glow) {
        engine::Color c = _glow->Color();
        // The fade ends at alpha 0, so without this a reused soul would fly unseen.
        c.a = _glowAlpha;
        _glow->SetColor(c);
    }
}

void SoulEffect::SetGlow(engine::SpriteRenderer* glow) {
    _glow = glow;
    _glowAlpha = glow ? glow->Color().a : 1;
}

void SoulEffect::AddToPool() {
    ObjectPooler::Add<SoulEffect>(this);
}

void SoulEffect::Play(engine::Vector3 targetPosition) {
    StartRoutine(Flight(targetPosition));
}

engine::Routine SoulEffect::Flight(engine::Vector3 targetPosition) {
    // 1.
    if (_particleSystem)
        _particleSystem->Play();
    // 2.
    engine::Tween flight =
        engine::Tweens::Move(GetTransform(), targetPosition, FlightTime).SetEase(engine::Ease::OutSine);
    co_await flight.WaitForCompletion();
    // 3.
    _onComplete.Invoke();
    // 4. The particles already out live on.
    if (_particleSystem)
        _particleSystem->Stop();
    // Takes 0.25 s of the 0.5 s wait below, so the glow is gone well before the return. The Ref
    // lets the tween outlive the renderer: it then reads 0 and writes nothing.
    if (engine::SpriteRenderer* glow = _glow) {
        engine::Ref<engine::SpriteRenderer> ref(glow);
        engine::Tweens::To([ref] { return ref ? ref->Color().a : 0.0f; },
                           [ref](float a) {
                               if (engine::SpriteRenderer* renderer = ref.Get()) {
                                   engine::Color c = renderer->Color();
                                   c.a = a;
                                   renderer->SetColor(c);
                               }
                           },
                           0.0f, FadeTime / 2)
            .SetTarget(glow);
    }
    // 5.
    co_await engine::TimedWait{FadeTime};
    // 6.
    AddToPool();
}

} // namespace Clutchbound::Gameplay
