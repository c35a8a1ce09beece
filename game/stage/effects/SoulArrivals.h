#pragma once
// Where souls' arrival actions keep what they need: an action holds one
// pointer to an entry here, which std::function keeps without a heap copy,
// so that sending a soul allocates nothing. The entries belong to the engine,
// which outlives every soul, and stay put while more are added; one is taken
// again once its Free() says that no soul or routine still needs it.
//
//     Landing& landing = SoulArrivals<Landing>::Current().Take();
//     landing.soul = soul;
//     soul->OnComplete().Add([at = &landing] { at->Arrive(); });
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/stage/effects/SoulEffect.h"

#include <deque>

namespace Clutchbound::Gameplay {

// True while soul may still run its arrival action: it has not landed (its
// holder resets it then) and is not back in its pool, which drops its actions.
inline bool SoulInFlight(const engine::Ref<SoulEffect>& soul) {
    const SoulEffect* flying = soul.Get();
    return flying && flying->GetGameObject().ActiveSelf();
}

template <class Entry> class SoulArrivals {
public:
    explicit SoulArrivals(engine::Engine&) {}
    static SoulArrivals& Current() { return engine::Engine::Current().Service<SoulArrivals>(); }

    // A free entry, as new.
    Entry& Take() {
        for (Entry& entry : _entries)
            if (entry.Free()) {
                entry = Entry{};
                return entry;
            }
        return _entries.emplace_back();
    }

private:
    std::deque<Entry> _entries;
};

} // namespace Clutchbound::Gameplay
