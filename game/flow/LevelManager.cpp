#include "game/flow/LevelManager.h"

#include "engine/base/Log.h"

namespace Clutchbound::Gameplay {

void LevelManager::StartLevel(const Gameplay::Level* level) {
    _currentLevel = level;
    NotInGameYet("The level progression is not in the game yet: no level starts");
}

void LevelManager::ReturnToCheckpoint() {
    NotInGameYet("The level progression is not in the game yet: the level does not return to its checkpoint");
}

void LevelManager::NotInGameYet(const std::string& message) {
    if (_told.insert(message).second)
        engine::Log::Info(message);
}

} // namespace Clutchbound::Gameplay
