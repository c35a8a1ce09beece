#pragma once
// A player who has not dropped a nest for a while is shown one good move:
// the lesson's pointing hand drags the move advisor's pick from its group to
// its tile, again and again, until the player touches the screen or drops.
// There is no hint during the first-play lesson, with a panel open (or game
// time slowed, as when the king falls), between waves (the upgrade panel, the
// march), when no drop trades or completes anything, or when the player has
// turned hints off. A touch that hides the hint starts the wait anew.
#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "game/board/MoveAdvisor.h"

#include <optional>

namespace Clutchbound::Gameplay {

class HintManager : public Brindlecap::BCHelpers::Base::Singleton<HintManager> {
public:
    // Seconds of play without a drop before the hint shows.
    static constexpr float kIdleSeconds = 10;
    // The player's setting, kept in the preferences under "hints"; on unless
    // turned off.
    static bool HintsOn();
    static void SetHintsOn(bool on);

    bool IsShowing() const { return _shown.has_value(); }
    // The move the hand is showing, while it shows one.
    const std::optional<MoveAdvisor::Move>& ShownMove() const { return _shown; }

    static constexpr const char* kPreferenceKey = "hints";

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool MayHint() const;
    void Show(const MoveAdvisor::Move& move);
    void Hide();
    engine::Routine Demonstrate();

    std::optional<MoveAdvisor::Move> _shown;
    engine::RoutineHandle _demonstration;
    int _moveCount = -1;
    float _idle = 0;
    // Seconds until the board is asked again for a good move.
    float _nextLook = 0;
    bool _wasTouched = false;
};

} // namespace Clutchbound::Gameplay
