#include "game/flow/LevelManager.h"

#include "core/Math.h"
#include "data/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"
#include "game/stage/Faction.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/Unit.h"
#include "game/stage/UnitConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::Math;
using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCLocalDataManager::UserData;

namespace {

UserData* Record() {
    LocalDataManager* data = LocalDataManager::Instance();
    return data ? data->UserData() : nullptr;
}

void SaveRecord() {
    if (LocalDataManager* data = LocalDataManager::Instance())
        data->Save();
}

// Returns a copy, so a caller may take units out of the live set while walking the result, as
// Restart does.
std::vector<Unit*> UnitsOf(Faction faction) {
    std::vector<Unit*> units;
    if (const UnitSet* set = Unit::Units.Find(faction))
        set->CopyTo(units);
    return units;
}

bool AnyEnemy() {
    return Unit::Units.Count(Faction::Enemy) > 0;
}

engine::Routine WaitFor(engine::RoutineHandle handle) {
    co_await engine::WaitWhile{[handle] { return handle.IsRunning(); }};
}

} // namespace

float LevelManager::ExponentialDifficulty() const {
    // The square in float: a loop count read from a record may be any int.
    return 0.05f * (static_cast<float>(_loopCount) * static_cast<float>(_loopCount));
}

float LevelManager::TrigonometricDifficulty() const {
    return (std::cos(2.0f * static_cast<float>(_loopCount) + kPi) + 1.0f) * 0.125f;
}

float LevelManager::DifficultyOf(int loopCount) {
    if (loopCount <= 0)
        return 1;
    // In single precision and in this order, as the tables were made.
    // The square in float is the int square rounded once, and cannot overflow.
    const float exponential = 0.05f * (static_cast<float>(loopCount) * static_cast<float>(loopCount));
    const float trigonometric = (std::cos(2.0f * static_cast<float>(loopCount) + kPi) + 1.0f) * 0.125f;
    float sum = exponential + trigonometric;
    sum += kDifficultyOffset;
    sum += 1.0f;
    return sum;
}

void LevelManager::CalculateDifficulty() {
    _difficultyMultiplier = DifficultyOf(_loopCount);
}

int LevelManager::WaveCount(const Gameplay::Level* level) {
    return level ? static_cast<int>(level->Waves().size()) : 0;
}

Brindlecap::BCLocalDataManager::PlayableBounds LevelManager::BoundsOf(const Gameplay::Level* level) {
    Brindlecap::BCLocalDataManager::PlayableBounds bounds;
    bounds.WaveCount = WaveCount(level);
    for (int i = 0; i < bounds.WaveCount; ++i)
        if (const Wave* wave = level->Waves()[static_cast<std::size_t>(i)].get();
            wave && wave->IsCheckpoint())
            bounds.LastCheckPoint = i;
    return bounds;
}

void LevelManager::StartLevel(const Gameplay::Level* level) {
    UserData* record = Record();
    // 1. Once per scene: a restart keeps the loop the level counted.
    if (_loopCount < 0)
        _loopCount = record ? record->LoopCount() : 0;
    // 2.
    CalculateDifficulty();
    // 3.
    _currentLevel = level;
    // 4. A stored checkpoint this level cannot play from (one before its
    // first wave or past its end) is moved to the nearest one it can.
    if (record)
        for (const auto& fix : Brindlecap::BCLocalDataManager::MakePlayable(*record, BoundsOf(level)))
            engine::Log::Warning(fix.Line());
    _currentWaveIndex = record ? record->CheckPointIndex() : 0;
    // 5. The driver starts the level twice on a later play.
    if (level && !_levelRoutine.IsRunning())
        _levelRoutine = StartRoutine(Progress());
}

void LevelManager::ReturnToCheckpoint() {
    StartRoutine(Restart());
}

engine::Routine LevelManager::ShowBanner(std::string text, engine::Color color, float duration,
                                         float effectDuration) {
    if (!_screen.SetWaveText)
        co_return;
    co_await WaitFor(_screen.SetWaveText(text, color, duration, effectDuration));
}

// Units that are not minions stay where they are.
void LevelManager::TeleportMinions(bool alliesOnly) {
    std::vector<Unit*> units = UnitsOf(Faction::Player);
    if (!alliesOnly) {
        std::vector<Unit*> enemies = UnitsOf(Faction::Enemy);
        units.insert(units.end(), enemies.begin(), enemies.end());
    }
    for (Unit* unit : units)
        if (auto* minion = dynamic_cast<Minion*>(unit))
            minion->Teleport();
}

engine::Routine LevelManager::Progress() {
    // 1.
    co_await engine::TimedWait{0.5f};
    for (;;) {
        // 2. An index past the last wave leaves the level standing still.
        const int waves = WaveCount(_currentLevel);
        if (_currentWaveIndex < 0 || _currentWaveIndex >= waves) {
            _levelRoutine = {};
            co_return;
        }
        _currentWave = _currentLevel->Waves()[static_cast<std::size_t>(_currentWaveIndex)].get();
        _betweenWaves = false;
        // 3.
        engine::Analytics::CustomEvent("wave_start", {{"wave", _currentWaveIndex + 1}, {"loop", _loopCount}});
        // 4. An empty entry goes straight to the upgrade panel.
        // Past an int at the last loops a record can hold.
        const int64_t shownWave = int64_t{_currentWaveIndex} + int64_t{waves} * _loopCount + 1;
        const int reportedWave = static_cast<int>(std::min<int64_t>(shownWave, INT32_MAX));
        if (_currentWave) {
            GameEvents::Current().WaveStarted.Invoke(reportedWave);
            StageManager* stage = StageManager::Instance();
            // 5.
            if (const Speech* speech = _currentWave->PlayerSpeech()) {
                if (Player* king = stage ? stage->Player() : nullptr) {
                    // A line still standing (the lesson's last) is heard to its end.
                    engine::Ref<Player> speaker(king);
                    co_await engine::WaitWhile{[speaker] {
                        const Player* alive = speaker.Get();
                        return alive && alive->IsTalking();
                    }};
                    if (Player* alive = speaker.Get())
                        co_await WaitFor(alive->Talk(speech->Pick()));
                }
            }
            // 6. Not waited for; the numbers go on counting across loops.
            if (_screen.SetWaveText)
                _screen.SetWaveText("Wave " + std::to_string(shownWave), engine::Color{1, 1, 1, 1}, 1, 0.5f);
            // 7.
            if (auto* unitWave = dynamic_cast<const UnitWave*>(_currentWave); unitWave && stage)
                co_await WaitFor(stage->SpawnUnitWave(*unitWave));
            co_await engine::TimedWait{0.5f};
            co_await engine::WaitWhile{[] { return AnyEnemy(); }};
            GameEvents::Current().WaveCleared.Invoke(reportedWave);
            // 8.
            if (_currentWave->IsCheckpoint()) {
                if (UserData* record = Record())
                    record->SetCheckPointIndex(_currentWaveIndex);
                SaveRecord();
                // 9.
                co_await ShowBanner("Checkpoint Cleared!", kCheckpointColor, 0.5f, 0.5f);
            }
        }
        _betweenWaves = true;
        // The level's last wave has fallen: a moment of its own, once a loop.
        if (_currentWaveIndex + 1 >= waves && _celebratedLoop != _loopCount && _screen.LevelCleared) {
            _celebratedLoop = _loopCount;
            // Counted from 1 for the player, past the last loop a record can hold too.
            co_await WaitFor(_screen.LevelCleared(Math::SaturatedAdd(_loopCount, 2)));
        }
        // 10.
        if (_screen.OpenUpgradePanel)
            _screen.OpenUpgradePanel();
        // 11.
        co_await engine::TimedWait{0.1f};
        // A plain capture: GCC 12 destroys a co_await operand's temporaries
        // twice, which a copied callback owning heap memory does not survive.
        co_await engine::WaitWhile{[this] { return _screen.UpgradePanelOpen && _screen.UpgradePanelOpen(); }};
        // 12. Not waited for.
        TeleportMinions(false);
        // 13.
        if (StageManager* stage = StageManager::Instance())
            co_await stage->MoveEffect();
        else
            co_await engine::TimedWait{kMarchSeconds};
        // 14.
        _currentWaveIndex += 1;
        if (_currentWaveIndex >= WaveCount(_currentLevel)) {
            // The last loop a record can hold is played again and again.
            if (_loopCount < std::numeric_limits<int>::max())
                _loopCount += 1;
            engine::Analytics::CustomEvent("loop_increase", {{"loop", _loopCount}});
            if (UserData* record = Record()) {
                record->SetCheckPointIndex(0);
                record->SetLoopCount(_loopCount);
            }
            SaveRecord();
            _currentWaveIndex = 0;
            CalculateDifficulty();
        }
        // 15.
    }
}

engine::Routine LevelManager::Restart() {
    // 1. A wave's spawn routine runs on the stage and goes on.
    StopRoutine(_levelRoutine);
    _levelRoutine = {};
    _betweenWaves = false;
    // 2. No coins, no death effect.
    for (Unit* enemy : UnitsOf(Faction::Enemy)) {
        Unit::Units[Faction::Enemy].Remove(enemy);
        enemy->RemoveFromPlay();
    }
    // 3.
    TeleportMinions(true);
    // 4.
    co_await engine::NextFrame{};
    // 5.
    StartLevel(_currentLevel);
}

} // namespace Clutchbound::Gameplay
