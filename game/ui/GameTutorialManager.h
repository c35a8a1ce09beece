#pragma once
// The first play on a device is a scripted lesson: three prepared groups,
// the king explaining the goal, and the pointing hand showing which group
// goes to which highlighted tile while the others are locked. The third
// placement completes a nest and summons the first ally; then the level
// starts and the record remembers that the lesson is done.
//
// The driver below reaches the lesson through its tutorial seam, which this
// manager fills when it starts (so it must be made before the driver).
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

class ContainerGroup;
class ElementType;

class GameTutorialManager : public Brindlecap::BCHelpers::Base::Singleton<GameTutorialManager> {
public:
    // The record's flag (true in a new record); setting it saves at once.
    static bool IsFirstPlay();
    static void SetIsFirstPlay(bool isFirstPlay);
    // The spawner's egg kinds in play: weak, normal, strong.
    static std::vector<const ElementType*> Elements();

    // Board operations on the current scene's managers.
    static ContainerGroup* GetNestGroup(int id);
    static void SetTile(int x, int y, const std::vector<const ElementType*>& eggs);
    static void SetContainerGroup(int id, const std::vector<const ElementType*>& eggs);
    static void SetContainerGroup(bool playEffect, int id, const std::vector<const ElementType*>& eggs);
    static void LockAllContainerGroups(bool locked);
    static void LockContainerGroup(int id, bool locked);
    static void TargetTileForContainerGroup(int id, int x, int y);
    static bool IsContainerGroupSelected(int id);

    // Waited on by the driver's start sequence: waits for the grid, runs the
    // lesson on a first play, then starts the level.
    engine::Routine Check();

    // The guided placement the lesson waits for: group `id` onto tile (x, y).
    struct Request {
        int id = 0;
        int x = 0;
        int y = 0;
    };
    // The placement asked for right now; none between the guided moves.
    std::optional<Request> CurrentRequest() const { return _request; }

    // The lesson's lines, in the order the king says them.
    static constexpr const char* kHelpLine = "I need your help\nto defend my Kingdom!";
    static constexpr const char* kAskLine = "Can you help me?";
    static constexpr const char* kDragLine = "Drag to pointed items\nto highlighted tiles!";
    static constexpr const char* kPraiseLine = "Great job!\nYou summoned a troop!";
    static constexpr const char* kMoreLine = "Let's summon\nmore troops!";

protected:
    void Start() override;

private:
    engine::Routine FirstPlayTutorial();
    engine::Routine RequestMove(int id, int x, int y);
    // For as long as a guided move runs, every group but the asked one stays
    // locked, also after its refill (a fill unlocks a group): a nest dropped
    // from another group on a tile of the lesson would leave it stuck.
    engine::Routine KeepOthersLocked(int id);
    // The king says text; waited for, the routine ends with the speech. A
    // plain pointer: it is written inside a co_await, where an owning
    // temporary is not safe.
    static engine::Routine Talk(const char* text, bool wait);

    std::optional<Request> _request;
};

} // namespace Clutchbound::Gameplay
