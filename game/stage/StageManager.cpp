#include "StageManager.h"

#include "Minion.h"
#include "Player.h"
#include "SpawnArea.h"
#include "Unit.h"
#include "core/FrameRoutineHelper.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

Gameplay::Player* StageManager::Player() const {
    return _player.Get();
}
SpawnArea* StageManager::AllySpawnArea() const {
    return _allySpawnArea.Get();
}
SpawnArea* StageManager::EnemySpawnArea() const {
    return _enemySpawnArea.Get();
}
engine::ParticleSystem* StageManager::MoveParticles() const {
    return _moveParticles.Get();
}

void StageManager::SetPlayer(Gameplay::Player* player) {
    _player = player;
}

void StageManager::SetSpawnAreas(SpawnArea* allies, SpawnArea* enemies) {
    _allySpawnArea = allies;
    _enemySpawnArea = enemies;
}

void StageManager::SetMoveParticles(engine::ParticleSystem* particles) {
    _moveParticles = particles;
}

void StageManager::OnAwake() {
    // Every play starts with an empty registry, also after a reload. The
    // sides in the order of their values as unsigned numbers: Player, Enemy.
    Unit::Units.Clear();
    (void)Unit::Units[Faction::Player];
    (void)Unit::Units[Faction::Enemy];
}

Minion* StageManager::SpawnMinion(const MinionConfig* config) {
    if (!config)
        return nullptr;
    SpawnArea* area = config->Faction() == Faction::Player ? AllySpawnArea() : EnemySpawnArea();
    engine::Vector3 point = area ? area->GetRandomPoint() : GetTransform().Position();
    return SpawnMinion(config, point);
}

Minion* StageManager::SpawnMinion(const MinionConfig* config, engine::Vector3 spawnPoint) {
    if (!config || _minionReference.Empty())
        return nullptr;
    // A minion that died or left the stage fights again as a new one.
    Minion* minion =
        engine::ObjectPool<Minion>::Current().Take(_minionReference, spawnPoint, 0, StageTransform());
    if (!minion)
        return nullptr;
    minion->Initialize(config);
    _minionSpawned.Invoke(*minion);
    return minion;
}

engine::Routine StageManager::MoveEffect() {
    engine::Transform* background = BackgroundTransform();
    // 1.
    if (background)
        background->SetLocalPosition({kMarchShift, 0, 0});
    // 2.
    co_await FrameRoutineHelper::WaitFor1Second;
    // 3. Not waited for: the routine's own waits add up to the tween's end.
    if (engine::ParticleSystem* dust = MoveParticles())
        dust->Play();
    if (background = BackgroundTransform(); background)
        engine::Tweens::LocalMove(*background, {0, 0, 0}, 3).SetEase(engine::Ease::InOutSine);
    // 4.
    co_await FrameRoutineHelper::WaitForSeconds(1.7f);
    if (engine::ParticleSystem* dust = MoveParticles())
        dust->Stop();
    // 5.
    co_await FrameRoutineHelper::WaitForSeconds(3 - 1.7f);
}

void StageManager::SetDriver(engine::Component* host, std::function<void(bool)> onGameEnd) {
    _driver = host;
    _gameEnd = std::move(onGameEnd);
}

engine::Component& StageManager::DriverHost() {
    engine::Component* driver = _driver.Get();
    return driver && driver->IsActiveAndEnabled() ? *driver : *this;
}

void StageManager::OnGameEnd(bool win) {
    _gameEndRequested.Invoke(win);
    if (_gameEnd)
        _gameEnd(win);
}

float StageManager::CurrentDifficulty() {
    // No search for a stage that does not exist: records are read in tools too.
    if (!engine::Engine::HasCurrent())
        return 1;
    StageManager* stage = Instance();
    return stage && stage->_difficulty ? stage->_difficulty() : 1;
}

} // namespace Clutchbound::Gameplay
