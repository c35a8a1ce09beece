#pragma once
// The puff where a fighter dies and the three hit effects on a struck
// fighter. Each is a pooled object of its own class and has no behaviour:
// its template's particles and animation play each time the pool hands it
// out (they start when enabled), and a return component on the template
// (AddToPoolAfterSeconds, or AddToPoolOnExit on an animation state) sends it
// back. Nothing is reset on the way out or in.
//
//     if (auto* puff = ObjectPooler::Get<DieEffect>())
//         puff->GetTransform().SetPosition(deathPosition);
#include "core/ObjectPooler.h"
#include "core/PooledObject.h"

namespace Clutchbound::Gameplay {

// The shared shape of the four: returns itself to the pool of its own class.
template <typename Self> class PooledEffect : public Brindlecap::BCObjectPooler::PooledObject {
public:
    void OnGetFromPool() override {}
    void OnAddToPool() override {}
    void AddToPool() override {
        Brindlecap::BCObjectPooler::ObjectPooler::Add<Self>(static_cast<Self*>(this));
    }
    const char* PoolName() const override { return Self::kPoolName; }
};

class DieEffect final : public PooledEffect<DieEffect> {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::DieEffect";
};

class HitBloodEffect final : public PooledEffect<HitBloodEffect> {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::HitBloodEffect";
};

class HitFlashEffect final : public PooledEffect<HitFlashEffect> {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::HitFlashEffect";
};

class HitMagicEffect final : public PooledEffect<HitMagicEffect> {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::HitMagicEffect";
};

} // namespace Clutchbound::Gameplay
