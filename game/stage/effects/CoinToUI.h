#pragma once
// A coin that flies from a dead enemy to the on-screen coin counter's icon,
// growing from 30 % of its size to its full size along the flight's curve.
// The icon's position is taken once, at launch: a counter that moves later
// does not bend the flight.
//
//     CoinToUI::Spawn(deathPosition, [] {
//         if (CoinCounter* counter = CoinCounter::Find())
//             counter->Adjust(1, false);
//     });
#include "core/ToTarget.h"
#include "engine/base/Vector.h"

#include <functional>

namespace Clutchbound::Gameplay {

class CoinToUI final : public Brindlecap::BCObjectPooler::ToTarget {
public:
    static constexpr const char* kPoolName = "Clutchbound::Gameplay::CoinToUI";
    // The share of its launch scale a coin starts at.
    static constexpr float StartScale = 0.3f;

    // Takes a coin from its pool and launches it from position to the
    // counter's icon; onTarget runs on arrival. Null without a pooler. With
    // no counter on screen the coin lands where it started.
    static CoinToUI* Spawn(engine::Vector3 position, std::function<void()> onTarget);

    const char* PoolName() const override { return kPoolName; }
    void OnGetFromPool() override {}
    void OnAddToPool() override;
    void AddToPool() override;

    // The coin's local scale when it was launched.
    engine::Vector3 InitScale() const { return initScale; }

private:
    engine::Vector3 initScale = engine::Vector3::One();
    // Whether initScale holds a launch's scale that a return should restore.
    bool _launched = false;
};

} // namespace Clutchbound::Gameplay
