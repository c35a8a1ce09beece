#pragma once
// The stage's view of the on-screen coin counter: where flying coins aim and
// what their arrival adds to. The counter lives in the UI layer above the
// stage, so it registers itself here (per engine) when it wakes, and the
// stage's coins and loot find it through Find without including the UI.
//
//     if (CoinCounter* counter = CoinCounter::Find())
//         counter->Adjust(1, false);
#include "engine/base/Vector.h"

namespace engine {
class Component;
}

namespace Clutchbound::Gameplay {

class CoinCounter {
public:
    // The world position of the counter's icon now.
    virtual engine::Vector3 IconWorldPosition() const = 0;
    // Shows amount more (or, negative, fewer) coins, never past the saved total.
    virtual void Adjust(int amount, bool updateImmediately) = 0;

    // The counter of the running engine, or null when none is registered or
    // its object is gone.
    static CoinCounter* Find();
    // owner is the counter's component: the registration lapses with it.
    static void Register(CoinCounter& counter, engine::Component& owner);
    // Forgets counter if it is the registered one.
    static void Unregister(const CoinCounter& counter);

protected:
    ~CoinCounter() = default;
};

} // namespace Clutchbound::Gameplay
