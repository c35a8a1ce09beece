#include "game/board/ContainerGroupManager.h"

#include "core/ScreenManager.h"
#include "engine/scene/Transform.h"
#include "game/board/BoardEvents.h"
#include "game/board/ContainerGroup.h"
#include "game/board/GridManager.h"
#include "game/board/Tile.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCScreenManager::ScreenManager;

void ContainerGroupManager::SetElements(const ElementType* weak, const ElementType* normal,
                                        const ElementType* strong) {
    _weakElement = weak;
    _normalElement = normal;
    _strongElement = strong;
}

std::vector<const ElementType*> ContainerGroupManager::Elements() const {
    return {_weakElement, _normalElement, _strongElement};
}

std::vector<ContainerGroup*> ContainerGroupManager::ContainerGroups() const {
    std::vector<ContainerGroup*> groups;
    groups.reserve(_containerGroups.size());
    for (const auto& group : _containerGroups)
        groups.push_back(group.Get());
    return groups;
}

void ContainerGroupManager::SetContainerGroups(const std::vector<ContainerGroup*>& groups) {
    _containerGroups.assign(groups.begin(), groups.end());
}

void ContainerGroupManager::Start() {
    // Placing the area places the groups under it; again whenever the
    // window's size changes while the game runs.
    PlaceArea();
    if (ScreenManager* screen = ScreenManager::Instance()) {
        _screenManager = screen;
        engine::Ref<ContainerGroupManager> self(this);
        _screenListener = screen->OnScreenWorldSizeChange.Add([self](float, float) {
            if (ContainerGroupManager* manager = self.Get())
                manager->PlaceArea();
        });
    }
}

void ContainerGroupManager::OnDestroy() {
    if (ScreenManager* screen = _screenManager.Get())
        screen->OnScreenWorldSizeChange.Remove(_screenListener);
}

void ContainerGroupManager::PlaceArea() {
    // Without a camera (the board lab) the area stays where it was built.
    if (ScreenManager::WorldWidth() <= 0 || ScreenManager::WorldHeight() <= 0)
        return;
    const engine::Vector3 before = GetTransform().Position();
    GetTransform().SetPosition(ScreenManager::GetScreenWorldPosition(_config.ScreenPositionRatio));
    // The groups move with the area; their rest places must move too.
    const engine::Vector3 shift = GetTransform().Position() - before;
    for (ContainerGroup* group : ContainerGroups())
        if (group)
            group->ShiftRestPosition(shift);
}

void ContainerGroupManager::Spawn() {
    for (ContainerGroup* group : ContainerGroups())
        if (group)
            group->CreateContainer(std::nullopt, false);
}

void ContainerGroupManager::Init() {
    // Once per scene: a second call must not count every move twice.
    bool subscribe = !_initialised;
    _initialised = true;
    engine::Ref<ContainerGroupManager> self(this);
    for (ContainerGroup* group : ContainerGroups()) {
        if (!group)
            continue;
        group->Init();
        if (subscribe)
            group->OnNestPlaced().Add([self] {
                if (ContainerGroupManager* manager = self.Get())
                    ++manager->_moveCount;
            });
    }
}

void ContainerGroupManager::Lock() {
    for (ContainerGroup* group : ContainerGroups()) {
        if (!group)
            continue;
        group->Lock(true);
        group->ResetPosition();
    }
}

void ContainerGroupManager::CalculateRefreshCooldown() {
    for (ContainerGroup* group : ContainerGroups())
        if (group)
            group->CalculateRefreshCooldown();
}

void ContainerGroupManager::ReportOutOfMoves() {
    BoardEvents::Current().OutOfMoves.Invoke();
}

void ContainerGroupManager::CheckPlace() {
    // 1. A full grid leaves no move.
    bool anyEmpty = false;
    const auto& tiles = GridManager::Grid();
    for (int y = 0; y < tiles.Height() && !anyEmpty; ++y)
        for (int x = 0; x < tiles.Width() && !anyEmpty; ++x)
            anyEmpty = tiles(x, y) && tiles(x, y)->IsEmpty();
    if (!anyEmpty) {
        ReportOutOfMoves();
        return;
    }
    // 2. Every group holding nests is asked, each failing try logging its line.
    bool anyHolding = false;
    bool anyFits = false;
    for (const auto& ref : _containerGroups) {
        ContainerGroup* group = ref.Get();
        if (!group || !group->HasContainer())
            continue;
        anyHolding = true;
        if (group->CanPlace())
            anyFits = true;
    }
    // 3. and 4. Groups that are all refilling report nothing.
    if (anyHolding && !anyFits)
        ReportOutOfMoves();
}

} // namespace Clutchbound::Gameplay
