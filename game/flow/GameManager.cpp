#include "game/flow/GameManager.h"

#include "core/ObjectPooler.h"
#include "data/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "game/board/AllySummoner.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridManager.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCObjectPooler::ObjectPooler;

engine::Event<>& GameManager::OutOfMovesReported() {
    static engine::Event<> event;
    return event;
}

engine::Event<const MinionConfig*>& GameManager::AllySummoned() {
    static engine::Event<const MinionConfig*> event;
    return event;
}

engine::Event<>& GameManager::RestartedToCheckpoint() {
    static engine::Event<> event;
    return event;
}

namespace {
// The driver whose SpawnAlly the board's summoning seam calls.
const GameManager* summonerOwner = nullptr;
} // namespace

void GameManager::OnAwake() {
    engine::Time::SetTargetFrameRate(60);
    summonerOwner = this;
    // Completed nests reach the driver through the board's summoning seam.
    engine::Ref<GameManager> self(this);
    AllySummoner::SetHandler([self](engine::Vector3 effectInit, const MinionConfig* minion) {
        if (GameManager* driver = self.Get())
            driver->SpawnAlly(effectInit, minion);
    });
}

void GameManager::OnDestroy() {
    if (summonerOwner != this)
        return;
    summonerOwner = nullptr;
    AllySummoner::SetHandler({});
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
    OutOfMovesReported().Invoke();
    if (GameManager* driver = Instance())
        driver->OpenNoMovesPanel();
}

void GameManager::OnGameEnd(bool win) {
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        groups->Lock();
    if (!win)
        OpenGameOverPanel();
    int playTime = static_cast<int>(engine::Time::TimeSinceLevelLoad()) - _startTime;
    int moves = 0;
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        moves = groups->MoveCount();
    engine::Analytics::GameFinished(win, static_cast<float>(moves), {{"time", playTime}});
}

void GameManager::RestartGame() {
    // The additive loader with the loading scene and its fades is not in the
    // game yet; the scene itself is reloaded all the same, and the start
    // sequence runs again in the new scene.
    if (!engine::SceneManager::IsRegistered("Loading"))
        NotInGameYet("The loading screen is not in the game yet: Game reloads without it");
    engine::SceneManager::LoadScene("Game");
}

void GameManager::RestartToCheckpoint() {
    // 1. No ally is summoned for the cleared nests.
    if (GridManager* grid = GridManager::Instance())
        grid->ClearGrid();
    // 2.
    ReturnToCheckpoint();
    // 3.
    if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
        for (ContainerGroup* group : groups->ContainerGroups())
            if (group)
                group->RefreshImmediately();
    RestartedToCheckpoint().Invoke();
}

void GameManager::SpawnAlly(engine::Vector3 effectInit, const MinionConfig* minion) {
    (void)effectInit;
    AllySummoned().Invoke(minion);
    // The soul effect, its pool and the stage's ally spawn area come with the
    // battle stage. Until then the completed nest only shows its own effect.
    NotInGameYet("There is no stage to summon the ally on: the battle stage is not in the game yet");
}

bool GameManager::IsFirstPlay() {
    LocalDataManager* data = LocalDataManager::Instance();
    bool firstPlay = data && data->UserData() && data->UserData()->IsFirstPlay();
    if (!firstPlay)
        return false;
    // Without the tutorial no nest would ever reach the groups on a first
    // play. The record's flag is left as it is for the tutorial to read.
    NotInGameYet("The first-play tutorial is not in the game yet: this play starts as a later play");
    return false;
}

engine::Routine GameManager::TutorialCheck() {
    // As the tutorial's check does: wait until the grid has a tile, then start
    // the level (a second start while the level runs starts nothing more).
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
    NotInGameYet("The level progression is not in the game yet: no level starts");
}

void GameManager::ReturnToCheckpoint() {
    NotInGameYet("The level progression is not in the game yet: the level does not return to its checkpoint");
}

void GameManager::OpenNoMovesPanel() {
    NotInGameYet("The no-moves panel is not in the game yet: the board waits");
}

void GameManager::OpenGameOverPanel() {
    NotInGameYet("The game-over panel is not in the game yet");
}

void GameManager::NotInGameYet(const std::string& message) {
    if (_toldMissing.insert(message).second)
        engine::Log::Info(message);
}

} // namespace Clutchbound::Gameplay
