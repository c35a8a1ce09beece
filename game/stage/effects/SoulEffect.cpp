#include "SoulEffect.h"

#include "core/ObjectPooler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCObjectPooler::ObjectPooler;

void SoulEffect::OnAddToPool() {
    _onComplete.Clear();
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
    // 5.
    co_await engine::TimedWait{FadeTime};
    // 6.
    AddToPool();
}

} // namespace Clutchbound::Gameplay
