/*
 * Finds the current engine's event set and turns an ally request into an AllyRequested event.
 * Without a listener the request is dropped, and only the first drop is logged.
 */
#include "game/board/BoardEvents.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

namespace Clutchbound::Gameplay {

BoardEvents& BoardEvents::Current() {
    return engine::Engine::Current().Service<BoardEvents>();
}

void BoardEvents::SummonAlly(engine::Vector3 effectInit, const MinionConfig* minion) {
    if (!AllyRequested.Empty()) {
        AllyRequested.Invoke(effectInit, minion);
        return;
    }
    if (!_toldNoSummoner) {
        _toldNoSummoner = true;
        engine::Log::Info("No stage to summon an ally on; the board carries on without it");
    }
}

} // namespace Clutchbound::Gameplay
