#pragma once
// Points other code at a particle system placed elsewhere in a template.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers::Component {

class ParticleSystemReference : public engine::Component {
public:
    engine::ParticleSystem* ParticleSystem() const { return _particleSystem.Get(); }
    void SetParticleSystem(engine::ParticleSystem* system) { _particleSystem = system; }

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

} // namespace Brindlecap::BCHelpers::Component
