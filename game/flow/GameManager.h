#pragma once
// The game driver of the scene "Game": starts one play, ends it, restarts it,
// and turns each completed nest into an allied fighter on the battle stage.
// It holds no game rules: it sequences the other managers.
//
// Some managers it calls are not in the game yet (level, stage, object pool,
// panels, tutorial, loading screen). Each such call goes through a named seam
// that logs once per play what did not happen, and does nothing else.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"

#include <set>
#include <string>

namespace Clutchbound::Gameplay {

class Level;
class MinionConfig;

class GameManager : public Brindlecap::BCHelpers::Base::Singleton<GameManager> {
public:
    // The level this scene plays; none leaves the level unstarted.
    const Gameplay::Level* Level() const { return _level; }
    void SetLevel(const Gameplay::Level* level) { _level = level; }

    // Spawns the groups and starts the level unless this is the first play;
    // always initialises the groups.
    void OnInit();
    void OnGameStart();
    // Opens the no-moves panel.
    static void OutOfMoves();
    void Lose() { OnGameEnd(false); }
    void OnGameEnd(bool win);
    // Reloads the scene "Game".
    void RestartGame();
    // Clears the board and restarts the level at its checkpoint, in this scene.
    void RestartToCheckpoint();
    // Flies a soul from effectInit to the ally spawn area, then summons the ally.
    void SpawnAlly(engine::Vector3 effectInit, const MinionConfig* minion);

    // Whole seconds since the scene loaded when the play counted as started.
    int StartTime() const { return _startTime; }
    // Whether the start sequence has run to its end.
    bool HasStarted() const { return _started; }

    // Observers for the bot and tests: every out-of-moves report, every
    // ally summoned (before the stage takes it), every restart at a checkpoint.
    static engine::Event<>& OutOfMovesReported();
    static engine::Event<const MinionConfig*>& AllySummoned();
    static engine::Event<>& RestartedToCheckpoint();

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();

    // Seams to managers that are not in the game yet.
    bool IsFirstPlay();
    engine::Routine TutorialCheck();
    void InitializeObjectPools();
    void StartLevel();
    void ReturnToCheckpoint();
    void OpenNoMovesPanel();
    void OpenGameOverPanel();
    // Logs message once per play.
    void NotInGameYet(const std::string& message);

    const Gameplay::Level* _level = nullptr;
    int _startTime = 0;
    bool _started = false;
    std::set<std::string> _toldMissing;
};

} // namespace Clutchbound::Gameplay
