#pragma once
// Runs the level of the play: its waves one after another, checkpoints,
// loops and the difficulty the enemies read.
//
// Stand-in until the waves come: starting the level and returning to its
// checkpoint say once that the progression is not in the game yet, and the
// difficulty stays 1.
#include "core/Singleton.h"

#include <set>
#include <string>

namespace Clutchbound::Gameplay {

class Level;
class Wave;

class LevelManager : public Brindlecap::BCHelpers::Base::Singleton<LevelManager> {
public:
    void StartLevel(const Gameplay::Level* level);
    void ReturnToCheckpoint();

    const Gameplay::Level* CurrentLevel() const { return _currentLevel; }
    const Gameplay::Wave* CurrentWave() const { return nullptr; }
    int CurrentWaveIndex() const { return 0; }
    int LoopCount() const { return -1; }
    float DifficultyMultiplier() const { return 1; }

private:
    void NotInGameYet(const std::string& message);

    const Gameplay::Level* _currentLevel = nullptr;
    std::set<std::string> _told;
};

} // namespace Clutchbound::Gameplay
