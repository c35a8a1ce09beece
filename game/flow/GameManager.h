#pragma once
// The game driver of the scene "Game": starts one play, ends it, restarts it,
// and turns each completed nest into an allied fighter on the battle stage.
// It holds no game rules: it sequences the other managers.
//
// It reports up to the screens above it through GameEvents (the panels open
// on those), and hears the board through BoardEvents.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"

#include <functional>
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
    // Reports that no move is left; the no-moves panel opens on it.
    static void OutOfMoves();
    void Lose() { OnGameEnd(false); }
    void OnGameEnd(bool win);
    // Reloads the scene "Game".
    void RestartGame();
    // Clears the board and restarts the level at its checkpoint, in this scene.
    void RestartToCheckpoint();
    // Flies a soul from effectInit to the ally spawn area, then summons the ally.
    void SpawnAlly(engine::Vector3 effectInit, const MinionConfig* minion);

    // The first-play lesson, which lives above the driver and fills this in:
    // whether this is the first play, and the check the start sequence waits
    // for (it waits for the grid, runs the lesson on a first play, then starts
    // the level). Without one every play is a later play.
    struct Tutorial {
        std::function<bool()> IsFirstPlay;
        std::function<engine::Routine()> Check;
    };
    void SetTutorial(Tutorial tutorial) { _tutorial = std::move(tutorial); }

    // Whole seconds since the scene loaded when the play counted as started.
    int StartTime() const { return _startTime; }
    // Whether the start sequence has run to its end.
    bool HasStarted() const { return _started; }

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();

    bool IsFirstPlay() const;
    engine::Routine TutorialCheck();
    // Without a lesson: wait for the grid, then start the level.
    engine::Routine LaterPlayCheck();
    void InitializeObjectPools();
    void StartLevel();
    // Logs message once per play: what is not in the game yet.
    void NotInGameYet(const std::string& message);

    const Gameplay::Level* _level = nullptr;
    Tutorial _tutorial;
    int _startTime = 0;
    bool _started = false;
    std::set<std::string> _toldMissing;
    int _allyRequested = 0;
    int _outOfMoves = 0;
};

} // namespace Clutchbound::Gameplay
