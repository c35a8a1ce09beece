#include "game/ui/HintManager.h"

#include "core/FrameRoutineHelper.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/services/Preferences.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/GridManager.h"
#include "game/board/Tile.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/GameTutorialManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/TutorialHand.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCEffects::TutorialHand;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

namespace {

ContainerGroup* GroupAt(int index) {
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    if (!spawner || index < 0)
        return nullptr;
    const std::vector<ContainerGroup*> groups = spawner->ContainerGroups();
    return static_cast<std::size_t>(index) < groups.size() ? groups[static_cast<std::size_t>(index)]
                                                           : nullptr;
}

bool AnyPointerDown() {
    return engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton();
}

// A good move that can still be made: its group unlocked with a nest, its tile empty.
std::optional<MoveAdvisor::Move> GoodMove() {
    std::optional<MoveAdvisor::Move> move = MoveAdvisor::Best();
    if (!move || !move->IsGood())
        return std::nullopt;
    return move;
}

} // namespace

bool HintManager::HintsOn() {
    return engine::Preferences::GetInt(kPreferenceKey, 1) != 0;
}

void HintManager::SetHintsOn(bool on) {
    engine::Preferences::SetInt(kPreferenceKey, on ? 1 : 0);
    engine::Preferences::Save();
    if (!on)
        if (HintManager* hints = Instance())
            hints->Hide();
}

bool HintManager::MayHint() const {
    if (!HintsOn())
        return false;
    const GameManager* driver = GameManager::Instance();
    if (!driver || !driver->HasStarted() || GameTutorialManager::IsFirstPlay())
        return false;
    if (engine::Time::TimeScale() < 1)
        return false;
    if (const GameUIManager* ui = GameUIManager::Instance())
        if (const PanelController* panel = ui->ActivePanel();
            panel && panel->GetGameObject().ActiveInHierarchy())
            return false;
    if (const LevelManager* level = LevelManager::Instance(); level && level->IsBetweenWaves())
        return false;
    return true;
}

void HintManager::Update() {
    // A drop, or a touch on a shown hint, starts the wait anew. A touch
    // before the hint shows does not: a player whose drops are refused is
    // the one the hint is for.
    const ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    const int moves = spawner ? spawner->MoveCount() : 0;
    const bool touched = AnyPointerDown();
    const bool newTouch = touched && !_wasTouched;
    _wasTouched = touched;
    if (moves != _moveCount || (newTouch && IsShowing())) {
        _moveCount = moves;
        _idle = 0;
        Hide();
        return;
    }
    if (!MayHint() || touched) {
        Hide();
        return;
    }
    if (IsShowing())
        return;
    _idle += engine::Time::DeltaTime();
    _nextLook -= engine::Time::DeltaTime();
    if (_idle < kIdleSeconds || _nextLook > 0)
        return;
    _nextLook = 0.5f;
    if (std::optional<MoveAdvisor::Move> move = GoodMove())
        Show(*move);
}

void HintManager::OnDisable() {
    Hide();
}

void HintManager::Show(const MoveAdvisor::Move& move) {
    _shown = move;
    _demonstration = StartRoutine(Demonstrate());
}

void HintManager::Hide() {
    if (!_shown)
        return;
    _shown.reset();
    StopRoutine(_demonstration);
    _demonstration = {};
    TutorialHand::Hide();
    TutorialHand::SetScale(1);
}

engine::Routine HintManager::Demonstrate() {
    const TutorialHand::Condition showing = [this] { return IsShowing(); };
    while (IsShowing()) {
        ContainerGroup* group = GroupAt(_shown->group);
        Tile* tile = GridManager::GetTile(_shown->tile.x, _shown->tile.y);
        if (!group || !tile)
            break;
        // The hand goes where a finger must go to drop the nest on the tile,
        // below it by the hang of the dragged nest, as in the lesson.
        const engine::Vector3 drop = tile->GetTransform().Position() + group->GrabPoint();
        TutorialHand::SetPosition(group->GetTransform().Position());
        TutorialHand::Show();
        co_await TutorialHand::TapHold(0.5f, showing);
        co_await FrameRoutineHelper::WaitForSeconds(0.15f, showing);
        co_await TutorialHand::Move(drop, 0.5f, showing);
        co_await FrameRoutineHelper::WaitForSeconds(0.15f, showing);
        co_await TutorialHand::TapRelease(0.5f, showing);
        TutorialHand::Hide();
        co_await FrameRoutineHelper::WaitForSeconds(0.6f, showing);
        // The board moves on (groups refill): the next showing is of the
        // best move as it stands then.
        if (!IsShowing())
            co_return;
        std::optional<MoveAdvisor::Move> next = GoodMove();
        if (!next)
            break;
        _shown = next;
    }
    _demonstration = {};
    _shown.reset();
    TutorialHand::Hide();
}

} // namespace Clutchbound::Gameplay
