/*
 * Runs a single routine that waits for the game manager to have started and then goes round the
 * level's waves. For each unit wave the player may say a line, the stage spawns the units, and the
 * routine waits for the field to clear before a short pause. It ends when the stage is gone or its
 * player is dead.
 */
#include "scenes/BattleDemo.h"

#include "core/FrameRoutineHelper.h"
#include "engine/base/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/Unit.h"

namespace Clutchbound::General {

using namespace Clutchbound::Gameplay;

void BattleDemo::Start() {
    StartRoutine(Run());
}

engine::Routine BattleDemo::Run() {
    co_await engine::WaitUntil{[] {
        GameManager* driver = GameManager::Instance();
        return driver && driver->HasStarted();
    }};
    // An empty wave list must end here, as the loop takes the index modulo the list's size.
    if (!_level || _level->Waves().empty())
        co_return;
    engine::Log::Info("Battle demo: the level's waves come one after another");
    for (std::size_t i = 0;; i = (i + 1) % _level->Waves().size()) {
        StageManager* stage = StageManager::Instance();
        if (!stage || (stage->Player() && stage->Player()->IsDead()))
            co_return;
        auto wave = std::dynamic_pointer_cast<const UnitWave>(_level->Waves()[i]);
        if (!wave)
            continue;
        if (const Speech* speech = wave->PlayerSpeech(); speech && stage->Player())
            stage->Player()->Talk(speech->Pick());
        engine::RoutineHandle spawning = stage->SpawnUnitWave(*wave);
        // Spawning has to finish first: while units are still to come the enemy count can be 0,
        // and the wave would pass for beaten.
        co_await engine::WaitWhile{[spawning] { return spawning.IsRunning(); }};
        co_await engine::WaitUntil{[] { return Unit::Units.Count(Faction::Enemy) == 0; }};
        co_await Brindlecap::BCHelpers::Methods::FrameRoutineHelper::WaitFor1Second;
    }
}

} // namespace Clutchbound::General
