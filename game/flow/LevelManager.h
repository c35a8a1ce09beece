#pragma once
// Runs the level of the play: takes its waves one after another (the king's
// line, the wave banner, the enemies, the wait for their deaths), stores
// cleared checkpoints, offers the upgrade panel between waves, marches the
// stage on, and after the last wave starts the level again one loop harder.
// A player without moves is sent back to the last checkpoint.
//
// The screen sits above this layer: the game UI fills in the Screen seam
// (the banner, the upgrade panel). Without it the level still runs, with no
// banner and no pause between waves.
//
// "Checkpoint Cleared!" shows after every cleared checkpoint wave, also when
// the same checkpoint is cleared again after a restart: the player sees each
// time that the progress is kept.
#include "core/Singleton.h"
#include "data/PlayableRecord.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace Clutchbound::Gameplay {

class Level;
class Wave;

class LevelManager : public Brindlecap::BCHelpers::Base::Singleton<LevelManager> {
public:
    struct Screen {
        // Shows the banner; the handle runs until the banner is gone.
        std::function<engine::RoutineHandle(const std::string& text, engine::Color color, float duration,
                                            float effectDuration)>
            SetWaveText;
        // Closes the active panel, if any, and opens the upgrade panel.
        std::function<void()> OpenUpgradePanel;
        // Whether the upgrade panel is active and enabled.
        std::function<bool()> UpgradePanelOpen;
        // Celebrates the last wave of a loop falling, before the upgrade
        // panel; nextLoop counts passes from 1 (the first replay is loop 2).
        // The handle runs until the celebration is over.
        std::function<engine::RoutineHandle(int nextLoop)> LevelCleared;
    };
    void SetScreen(Screen screen) { _screen = std::move(screen); }

    void StartLevel(const Gameplay::Level* level);
    void ReturnToCheckpoint();
    void CalculateDifficulty();

    const Gameplay::Level* CurrentLevel() const { return _currentLevel; }
    const Gameplay::Wave* CurrentWave() const { return _currentWave; }
    int CurrentWaveIndex() const { return _currentWaveIndex; }
    int LoopCount() const { return _loopCount; }
    float DifficultyMultiplier() const { return _difficultyMultiplier; }
    float ExponentialDifficulty() const;
    float TrigonometricDifficulty() const;
    // Whether the progress routine runs.
    bool IsRunning() const { return _levelRoutine.IsRunning(); }
    // From a wave's last enemy falling until the next wave begins: the
    // upgrade panel, the teleports and the march.
    bool IsBetweenWaves() const { return _betweenWaves && IsRunning(); }

    // The difficulty of a loop count, as the level computes it.
    static float DifficultyOf(int loopCount);
    // What a record must hold to be played on this level: its wave count and
    // its last checkpoint wave.
    static Brindlecap::BCLocalDataManager::PlayableBounds BoundsOf(const Gameplay::Level* level);

    static constexpr float kPi = 3.1415927f;
    static constexpr float kDifficultyOffset = 0.2729816f;
    static constexpr float kMarchSeconds = 4;
    static inline const engine::Color kCheckpointColor{1, 1, 0.3607843f, 1};

private:
    engine::Routine Progress();
    engine::Routine Restart();
    engine::Routine ShowBanner(std::string text, engine::Color color, float duration, float effectDuration);
    // Every minion of either side (or the allies only) back to its spawn area.
    static void TeleportMinions(bool alliesOnly);
    static int WaveCount(const Gameplay::Level* level);

    const Gameplay::Level* _currentLevel = nullptr;
    const Gameplay::Wave* _currentWave = nullptr;
    int _currentWaveIndex = 0;
    int _loopCount = -1;
    float _difficultyMultiplier = 1;
    engine::RoutineHandle _levelRoutine;
    Screen _screen;
    bool _betweenWaves = false;
    // The loop whose clearing was celebrated last, so that it is celebrated once.
    int _celebratedLoop = -1;
};

} // namespace Clutchbound::Gameplay
