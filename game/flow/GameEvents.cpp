/*
 * Finds the event set through the current engine's services, not a global.
 */
#include "game/flow/GameEvents.h"

#include "engine/scene/Engine.h"

namespace Clutchbound::Gameplay {

GameEvents& GameEvents::Current() {
    return engine::Engine::Current().Service<GameEvents>();
}

} // namespace Clutchbound::Gameplay
