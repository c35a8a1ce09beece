/*
 * Runs the first-play lesson, in which the king talks and a pointing hand guides three fixed
 * moves, and then starts the level. Start hands the GameManager a test for the first play and a
 * routine, Check, which waits for the board, runs FirstPlayTutorial and calls StartLevel. The
 * lesson deals known eggs and makes each move through RequestMove, which leaves one group free
 * while KeepOthersLocked holds the rest. Groups are named by their position in the spawner's list
 * and looked up anew by the helpers, which do nothing when a group or manager is absent.
 */
#include "game/ui/GameTutorialManager.h"

#include "core/FrameRoutineHelper.h"
#include "data/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridManager.h"
#include "game/board/Tile.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/ui/TutorialHand.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCEffects::TutorialHand;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCLocalDataManager::LocalDataManager;

namespace {

// Removes a placement listener however the guided move ends, also when its
// routine is abandoned with the scene.
class PlacedListener {
public:
    // isPlaced is captured by reference, so the variable must outlive this object: declare it
    // first in the same scope.
    PlacedListener(ContainerGroup* group, bool& isPlaced) : _group(group) {
        if (group)
            _id = group->OnNestPlaced().Add([&isPlaced] { isPlaced = true; });
    }
    ~PlacedListener() { Remove(); }
    PlacedListener(const PlacedListener&) = delete;
    PlacedListener& operator=(const PlacedListener&) = delete;
    void Remove() {
        // An id of 0 means nothing is registered. Clearing it below lets RequestMove call Remove
        // early and the destructor call it again without harm.
        if (ContainerGroup* group = _group.Get(); group && _id)
            group->OnNestPlaced().Remove(_id);
        _id = 0;
    }

private:
    engine::Ref<ContainerGroup> _group;
    engine::Event<>::Id _id = 0;
};

} // namespace

void GameTutorialManager::Start() {
    // The driver is made after this manager, so it exists by now and its
    // start sequence (the last start of the first frame) finds the lesson.
    GameManager* driver = GameManager::Instance();
    if (!driver) {
        engine::Log::Warning("There is no Instance of GameManager");
        return;
    }
    engine::Ref<GameTutorialManager> self(this);
    // The driver may call these after the manager has gone, so the routine goes through a Ref and
    // is then empty; the first-play test needs no manager at all.
    driver->SetTutorial({
        [] { return IsFirstPlay(); },
        [self]() -> engine::Routine {
            if (GameTutorialManager* tutorial = self.Get())
                return tutorial->Check();
            return {};
        },
    });
}

bool GameTutorialManager::IsFirstPlay() {
    LocalDataManager* data = LocalDataManager::Instance();
    // Without a saved record the answer is false, so the lesson is skipped rather than run on
    // every start.
    return data && data->UserData() && data->UserData()->IsFirstPlay();
}

void GameTutorialManager::SetIsFirstPlay(bool isFirstPlay) {
    LocalDataManager* data = LocalDataManager::Instance();
    if (!data || !data->UserData()) {
        engine::Log::Warning("There is no record to keep the first-play flag in");
        return;
    }
    data->UserData()->SetIsFirstPlay(isFirstPlay);
    data->Save();
}

std::vector<const ElementType*> GameTutorialManager::Elements() {
    if (ContainerGroupManager* spawner = ContainerGroupManager::Instance())
        return spawner->Elements();
    return {};
}

ContainerGroup* GameTutorialManager::GetNestGroup(int id) {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    if (!spawner || id < 0)
        return nullptr;
    // With three groups, ids 0 to 2 find one and 3 gives null. Negative ids are turned away above,
    // since the cast would make them huge.
    const std::vector<ContainerGroup*> groups = spawner->ContainerGroups();
    return static_cast<std::size_t>(id) < groups.size() ? groups[static_cast<std::size_t>(id)] : nullptr;
}

void GameTutorialManager::SetTile(int x, int y, const std::vector<const ElementType*>& eggs) {
    if (Tile* tile = GridManager::GetTile(x, y))
        tile->Spawn(eggs);
}

void GameTutorialManager::SetContainerGroup(int id, const std::vector<const ElementType*>& eggs) {
    SetContainerGroup(false, id, eggs);
}

void GameTutorialManager::SetContainerGroup(bool playEffect, int id,
                                            const std::vector<const ElementType*>& eggs) {
    if (ContainerGroup* group = GetNestGroup(id))
        group->CreateContainer(eggs, playEffect);
}

void GameTutorialManager::LockAllContainerGroups(bool locked) {
    if (ContainerGroupManager* spawner = ContainerGroupManager::Instance())
        for (ContainerGroup* group : spawner->ContainerGroups())
            if (group)
                group->Lock(locked);
}

void GameTutorialManager::LockContainerGroup(int id, bool locked) {
    if (ContainerGroup* group = GetNestGroup(id))
        group->Lock(locked);
}

void GameTutorialManager::TargetTileForContainerGroup(int id, int x, int y) {
    ContainerGroup* group = GetNestGroup(id);
    Tile* tile = GridManager::GetTile(x, y);
    // Both must exist before either is touched, so no tile is highlighted for a group that cannot
    // go there.
    if (!group || !tile)
        return;
    group->TargetTile(tile);
    tile->Highlight(true);
}

bool GameTutorialManager::IsContainerGroupSelected(int id) {
    ContainerGroup* group = GetNestGroup(id);
    return group && group->IsSelected();
}

engine::Routine GameTutorialManager::Check() {
    // The lesson looks up tiles by position, so it must not begin before the grid is filled.
    co_await engine::WaitUntil{[] { return GridManager::Instance() && !GridManager::Grid().Empty(); }};
    co_await FirstPlayTutorial();
    // On a later play the driver has started the level already; this second
    // start begins no second progress routine.
    LevelManager* level = LevelManager::Instance();
    if (!level) {
        engine::Log::Warning("There is no Instance of LevelManager");
        co_return;
    }
    GameManager* driver = GameManager::Instance();
    level->StartLevel(driver ? driver->Level() : nullptr);
}

// With wait false this ends as soon as the speech has begun, so the hand can move while the king
// is still talking. Without a king the line is only logged and the lesson goes on.
engine::Routine GameTutorialManager::Talk(const char* text, bool wait) {
    StageManager* stage = StageManager::Instance();
    Player* king = stage ? stage->Player() : nullptr;
    if (!king) {
        engine::Log::Warning(std::string("There is no king to say: ") + text);
        co_return;
    }
    engine::RoutineHandle speech = king->Talk(text);
    if (wait)
        co_await engine::WaitWhile{[speech] { return speech.IsRunning(); }};
}

engine::Routine GameTutorialManager::FirstPlayTutorial() {
    // 1.
    if (!IsFirstPlay())
        co_return;
    // 2.
    const std::vector<const ElementType*> elements = Elements();
    // Leaving here keeps the first-play flag set, and Check still starts the level.
    if (elements.size() < 2 || !elements[0] || !elements[1]) {
        engine::Log::Error("The first-play lesson needs the weak and the normal egg kinds");
        co_return;
    }
    const ElementType* weak = elements[0];
    const ElementType* normal = elements[1];
    // Placed as asked, these fill three tiles in a row: one normal egg on (0, 2), two normal and
    // one weak on (1, 2), three weak on (2, 2). Changing a deal or a target below can spoil the
    // last move's nest.
    SetContainerGroup(0, {normal});
    SetContainerGroup(1, {normal, normal, weak});
    SetContainerGroup(2, {weak, weak, weak});
    // 3.
    LockAllContainerGroups(true);
    co_await engine::NextFrame{};
    // 4.
    co_await Talk(kHelpLine, true);
    // 5.
    co_await Talk(kAskLine, true);
    // 6.
    co_await Talk(kDragLine, false);
    // The arguments are the group, then the tile's x and y: group 0 goes to (0, 2).
    co_await RequestMove(0, 0, 2);
    // 7.
    co_await FrameRoutineHelper::WaitForSeconds(0.5f);
    // 8.
    co_await RequestMove(2, 2, 2);
    // 9.
    co_await FrameRoutineHelper::WaitForSeconds(0.5f);
    // 10. The weak eggs on (2, 2) and the one on (1, 2) make a nest of four.
    co_await RequestMove(1, 1, 2);
    // 11.
    co_await Talk(kPraiseLine, true);
    // 12. Cleared only now: a lesson left half-way runs again next time.
    co_await Talk(kMoreLine, false);
    // RequestMove returns with the other groups still locked, so the player can move freely only
    // after this.
    LockAllContainerGroups(false);
    SetIsFirstPlay(false);
}

// Ends once group id has been placed, or at once with an error if the group or tile is absent. The
// hand's demonstration repeats until then: a group picked up and let go without being placed
// brings the hand back.
engine::Routine GameTutorialManager::RequestMove(int id, int x, int y) {
    // 1.
    bool isPlaced = false;
    LockAllContainerGroups(true);
    TargetTileForContainerGroup(id, x, y);
    ContainerGroup* asked = GetNestGroup(id);
    Tile* target = GridManager::GetTile(x, y);
    if (!asked || !target) {
        engine::Log::Error("The lesson asks for group " + std::to_string(id) + " on tile (" +
                           std::to_string(x) + ", " + std::to_string(y) + "), which the board does not have");
        co_return;
    }
    engine::Ref<ContainerGroup> group(asked);
    PlacedListener listener(asked, isPlaced);
    co_await engine::NextFrame{};
    // 2.
    LockContainerGroup(id, false);
    // Runs beside this routine until StopRoutine below. It has no end of its own, so each way out
    // of the loop must reach that call.
    engine::RoutineHandle keeper = StartRoutine(KeepOthersLocked(id));
    _request = Request{id, x, y};
    // True while the hand should carry on; it turns false when the group is picked up.
    const TutorialHand::Condition condition = [id] { return !IsContainerGroupSelected(id); };
    for (;;) {
        // 3.
        if (IsContainerGroupSelected(id) || isPlaced) {
            // While the group is held, or just after it is placed, the loop only waits a frame and
            // looks again, with the hand already hidden.
            co_await engine::NextFrame{};
            // 5.
            if (isPlaced)
                break;
            continue;
        }
        // 4. Each step ends at once when the player takes hold of the group.
        ContainerGroup* shown = group.Get();
        // A group that vanished can no longer be placed, so the move ends instead of waiting for
        // ever.
        if (!shown)
            break;
        TutorialHand::SetPosition(shown->GetTransform().Position());
        TutorialHand::Show();
        co_await TutorialHand::TapHold(0.5f, condition);
        co_await FrameRoutineHelper::WaitForSeconds(0.15f, condition);
        // The hand goes where a finger must go to drop the nests on the tile,
        // below it by the hang of the dragged nests: a player copying it succeeds.
        co_await TutorialHand::Move(target->GetTransform().Position() + shown->GrabPoint(), 0.5f, condition);
        co_await FrameRoutineHelper::WaitForSeconds(0.15f, condition);
        co_await TutorialHand::TapRelease(0.5f, condition);
        TutorialHand::Hide();
    }
    // 5.
    listener.Remove();
    _request.reset();
    // The next move frees a different group, which this keeper would lock again on every frame if
    // it were left running.
    StopRoutine(keeper);
}

engine::Routine GameTutorialManager::KeepOthersLocked(int id) {
    for (;;) {
        ContainerGroupManager* spawner = ContainerGroupManager::Instance();
        // The list is fetched on each pass, so a group that appears during the move is locked too.
        // One skipped because it was held is locked on the first pass after it is let go.
        const std::vector<ContainerGroup*> groups =
            spawner ? spawner->ContainerGroups() : std::vector<ContainerGroup*>{};
        // A group already in the player's hand is left to be let go: locked
        // mid-drag it would stay where the finger left it.
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i] && static_cast<int>(i) != id && !groups[i]->IsSelected())
                groups[i]->Lock(true);
        co_await engine::NextFrame{};
    }
}

} // namespace Clutchbound::Gameplay
