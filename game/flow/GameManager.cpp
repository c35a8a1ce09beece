#include "game/flow/GameManager.h"

#include "core/ObjectPooler.h"
#include "data/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "game/board/BoardEvents.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelManager.h"
#include "game/stage/SpawnArea.h"
#include "game/stage/StageManager.h"
#include "game/stage/effects/SoulArrivals.h"
#include "game/stage/effects/SoulEffect.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCObjectPooler::ObjectPooler;

namespace {

// An ally on its way as a soul: where it lands.
struct Summon {
    engine::Ref<StageManager> stage;
    const MinionConfig* minion = nullptr;
    engine::Vector3 point;
    engine::Ref<SoulEffect> soul; // until it lands

    bool Free() const { return !SoulInFlight(soul); }
};

} // namespace

void GameManager::OnAwake() {
    engine::Time::SetTargetFrameRate(60);
    // Completed nests and a board without moves reach the driver through the
    // board's events.
    BoardEvents& board = BoardEvents::Current();
    engine::Ref<GameManager> self(this);
    _allyRequested = board.AllyRequested.Add([self](engine::Vector3 effectInit, const MinionConfig* minion) {
        if (GameManager* driver = self.Get())
            driver->SpawnAlly(effectInit, minion);
    });
    _outOfMoves = board.OutOfMoves.Add([] { OutOfMoves(); });
    // The stage reports up through its seam: the king's death ends the play
    // here, and the loot drops and the delayed end run on this driver.
    if (StageManager* stage = StageManager::Instance()) {
        stage->SetDriver(this, [self](bool win) {
            if (GameManager* driver = self.Get())
                driver->OnGameEnd(win);
        });
        // Enemies grow with the level's difficulty, read at each calculation.
        stage->SetDifficultyProvider([] {
            LevelManager* level = LevelManager::Instance();
            return level ? level->DifficultyMultiplier() : 1.0f;
        });
    }
}

void GameManager::OnDestroy() {
    BoardEvents& board = BoardEvents::Current();
    board.AllyRequested.Remove(_allyRequested);
    board.OutOfMoves.Remove(_outOfMoves);
}

void GameManager::Start() {
    StartRoutine(StartSequence());
}

engine::Routine GameManager::StartSequence() {
    // 1. Every later step reads the player's record.
    co_await LocalDataManager::Wait();
    // 2.
    InitializeObjectPools();
    // 3.
    OnInit();
    // 4. On a first play this runs the whole tutorial, then starts the level.
    co_await TutorialCheck();
    // 5.
    _startTime = static_cast<int>(engine::Time::TimeSinceLevelLoad());
    _started = true;
    // 6.
    OnGameStart();
}

void GameManager::OnInit() {
    ContainerGroupManager* groups = ContainerGroupManager::Instance();
    if (!IsFirstPlay()) {
        if (groups)
            groups->Spawn();
        StartLevel();
    }
    if (groups)
        groups->Init();
}

void GameManager::OnGameStart() {
    engine::Analytics::GameStarted(0);
}

void GameManager::OutOfMoves() {
    engine::Log::Info("Out of moves");
    GameEvents::Current().OutOfMovesReported.Invoke();
}

void GameManager::OnGameEnd(bool win) {
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        groups->Lock();
    GameEvents::Current().GameEnded.Invoke(win);
    int playTime = static_cast<int>(engine::Time::TimeSinceLevelLoad()) - _startTime;
    int moves = 0;
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        moves = groups->MoveCount();
    engine::Analytics::GameFinished(win, static_cast<float>(moves), {{"time", playTime}});
}

void GameManager::RestartGame() {
    // Through the loading screen with its fades, as from the home screen; the
    // start sequence runs again in the new scene.
    engine::SceneLoader::Load("Game");
}

void GameManager::RestartToCheckpoint() {
    // 1. No ally is summoned for the cleared nests.
    if (GridManager* grid = GridManager::Instance())
        grid->ClearGrid();
    // 2.
    if (LevelManager* level = LevelManager::Instance())
        level->ReturnToCheckpoint();
    // 3.
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        for (ContainerGroup* group : groups->ContainerGroups())
            if (group)
                group->RefreshImmediately();
    GameEvents::Current().RestartedToCheckpoint.Invoke();
}

void GameManager::SpawnAlly(engine::Vector3 effectInit, const MinionConfig* minion) {
    GameEvents::Current().AllySummoned.Invoke(minion);
    StageManager* stage = StageManager::Instance();
    if (!stage || !stage->AllySpawnArea()) {
        NotInGameYet("There is no stage to summon the ally on");
        return;
    }
    if (!minion) {
        NotInGameYet("This egg kind names no ally to summon");
        return;
    }
    // 1.
    SoulEffect* soul = ObjectPooler::Get<SoulEffect>();
    // 2. Chosen now, when the nest is completed, not when the soul lands.
    const engine::Vector3 spawnPoint = stage->AllySpawnArea()->GetRandomPoint();
    if (!soul) {
        stage->SpawnMinion(minion, spawnPoint);
        return;
    }
    // 3.
    soul->GetTransform().SetPosition(effectInit);
    soul->Play(spawnPoint);
    // 4. Each soul its own action: several may be in flight at once. The
    // action holds one pointer, which std::function keeps without a heap copy.
    Summon* summon = &SoulArrivals<Summon>::Current().Take();
    *summon = {engine::Ref<StageManager>(stage), minion, spawnPoint, engine::Ref<SoulEffect>(soul)};
    soul->OnComplete().Add([summon] {
        const Summon landed = *summon;
        summon->soul.Reset();
        if (StageManager* alive = landed.stage.Get())
            alive->SpawnMinion(landed.minion, landed.point);
    });
}

bool GameManager::IsFirstPlay() const {
    return _tutorial.IsFirstPlay && _tutorial.IsFirstPlay();
}

engine::Routine GameManager::TutorialCheck() {
    if (_tutorial.Check)
        return _tutorial.Check();
    return LaterPlayCheck();
}

engine::Routine GameManager::LaterPlayCheck() {
    // As the lesson's check does on a later play: wait until the grid has a
    // tile, then start the level (a second start while the level runs starts
    // nothing more).
    co_await engine::WaitUntil{[] {
        GridManager* grid = GridManager::Instance();
        return grid && !GridManager::Grid().Empty();
    }};
    StartLevel();
}

void GameManager::InitializeObjectPools() {
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        pooler->Initialize();
    else
        engine::Log::Warning("There is no Instance of ObjectPooler");
}

void GameManager::StartLevel() {
    if (LevelManager* level = LevelManager::Instance())
        level->StartLevel(_level);
    else
        engine::Log::Warning("There is no Instance of LevelManager");
}

void GameManager::NotInGameYet(const std::string& message) {
    if (_toldMissing.insert(message).second)
        engine::Log::Info(message);
}

} // namespace Clutchbound::Gameplay
