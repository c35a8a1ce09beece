/*
 * Passes each summon request to one handler, held in a function-local static that all callers
 * share. Without a handler the request is dropped, and only the first such request is logged.
 */
#include "game/board/AllySummoner.h"

#include "engine/base/Log.h"

namespace Clutchbound::Gameplay {

namespace {
struct State {
    AllySummoner::Handler handler;
    bool toldMissing = false;
};
State& Installed() {
    static State state;
    return state;
}
} // namespace

void AllySummoner::SetHandler(Handler handler) {
    Installed().handler = std::move(handler);
    // A handler change re-arms the message, so it can be logged once more.
    Installed().toldMissing = false;
}

bool AllySummoner::HasHandler() {
    return static_cast<bool>(Installed().handler);
}

void AllySummoner::Summon(engine::Vector3 effectInit, const MinionConfig* minion) {
    State& state = Installed();
    if (state.handler) {
        state.handler(effectInit, minion);
        return;
    }
    if (!state.toldMissing) {
        state.toldMissing = true;
        engine::Log::Info("No stage to summon an ally on; the board carries on without it");
    }
}

} // namespace Clutchbound::Gameplay
