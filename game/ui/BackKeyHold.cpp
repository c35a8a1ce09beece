#include "game/ui/BackKeyHold.h"

#include "engine/input/EventSystem.h"

namespace Clutchbound::Gameplay {

void BackKeyHold::Take(std::function<bool()> handler) {
    Release();
    if (engine::EventSystem* events = engine::EventSystem::Current()) {
        _events = events;
        _id = events->AddBackHandler(std::move(handler));
    }
}

void BackKeyHold::Release() {
    // An event system that has gone with its engine took its handlers along.
    if (_events && engine::EventSystem::Current() == _events)
        _events->RemoveBackHandler(_id);
    _events = nullptr;
}

} // namespace Clutchbound::Gameplay
