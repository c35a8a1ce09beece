#pragma once
// The soul that flies across the stage: from a completed nest to where its
// ally will appear, or from a teleporting minion to its destination. The
// caller puts the soul at its start, adds its arrival action to OnComplete
// and calls Play; the soul flies there in 0.5 s, runs OnComplete, lets its
// trail fade for 0.5 s and goes back to its pool, which empties OnComplete.
//
//     SoulEffect* soul = ObjectPooler::Get<SoulEffect>();
//     soul->GetTransform().SetPosition(tilePosition);
//     soul->OnComplete().Add([=] { stage->SpawnMinion(config, point); });
//     soul->Play(point);
#include "core/PooledObject.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
} // namespace engine

namespace Clutchbound::Gameplay {

class SoulEffect final : public Brindlecap::BCObjectPooler::PooledObject {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::SoulEffect";
    static constexpr float FlightTime = 0.5f;
    static constexpr float FadeTime = 0.5f;

    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override;
    void AddToPool() override;

    // The trail, emitting from Play until arrival.
    engine::ParticleSystem* ParticleSystem() const { return _particleSystem; }
    void SetParticleSystem(engine::ParticleSystem* trail) { _particleSystem = trail; }

    // The soul's own picture: it fades out after arrival, as the trail does,
    // so that it does not linger over the fighter it brought.
    void SetGlow(engine::SpriteRenderer* glow);

    // Run on arrival, in the order added.
    engine::Event<>& OnComplete() { return _onComplete; }

    // Starts the flight to a world position.
    void Play(engine::Vector3 targetPosition);

private:
    engine::Routine Flight(engine::Vector3 targetPosition);

    engine::ParticleSystem* _particleSystem = nullptr;
    engine::Event<> _onComplete;
    engine::SpriteRenderer* _glow = nullptr;
    float _glowAlpha = 1; // as authored, given back on return
};

} // namespace Clutchbound::Gameplay
