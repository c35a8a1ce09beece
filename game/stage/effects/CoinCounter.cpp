/*
 * Keeps one registered coin counter per engine, next to a reference to the component that owns it.
 * Without a current engine, Find returns null and the other calls do nothing.
 */
#include "game/stage/effects/CoinCounter.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace Clutchbound::Gameplay {

namespace {

// One per engine, so a test's engine takes its counter with it.
struct CoinCounterSlot {
    explicit CoinCounterSlot(engine::Engine&) {}
    CoinCounter* counter = nullptr;
    engine::Ref<engine::Component> owner;
};

CoinCounterSlot* Slot() {
    return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<CoinCounterSlot>() : nullptr;
}

} // namespace

CoinCounter* CoinCounter::Find() {
    CoinCounterSlot* slot = Slot();
    // The counter is a plain pointer, so the owner must be tested before it is handed out.
    if (!slot || !slot->owner)
        return nullptr;
    return slot->counter;
}

void CoinCounter::Register(CoinCounter& counter, engine::Component& owner) {
    if (CoinCounterSlot* slot = Slot()) {
        slot->counter = &counter;
        slot->owner = &owner;
    }
}

void CoinCounter::Unregister(const CoinCounter& counter) {
    CoinCounterSlot* slot = Slot();
    // If a newer counter has registered meanwhile, the older one's farewell leaves it in place.
    if (slot && slot->counter == &counter) {
        slot->counter = nullptr;
        slot->owner = nullptr;
    }
}

} // namespace Clutchbound::Gameplay
