#include "game/board/ContainerGroupManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/board/BoardEvents.h"
#include "game/board/ContainerGroup.h"
#include "game/board/GridManager.h"
#include "game/board/Tile.h"

namespace Clutchbound::Gameplay {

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
    // Placing the area places the groups under it. The camera is centred on
    // the world origin, so a screen ratio r lies at (r - 0.5) x the view size.
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::Rect view = camera->WorldRect();
        GetTransform().SetPosition({(_config.ScreenPositionRatio.x - 0.5f) * view.width,
                                    (_config.ScreenPositionRatio.y - 0.5f) * view.height, 0});
    }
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
    for (ContainerGroup* group : ContainerGroups()) {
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
