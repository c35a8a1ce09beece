#pragma once
// The container-group spawner: owns the groups below the board, places their
// area on the screen, fills them at the start of a play, counts the player's
// moves, locks the groups at the end of a play, and decides after every batch
// of egg sorting whether the player has any move left. It also holds the
// three egg kinds in play, from which new eggs are drawn.
#include "core/ScreenManager.h"
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "game/board/ContainerGroupConfig.h"

#include <cstdint>
#include <vector>

namespace Clutchbound::Gameplay {

class ContainerGroup;
class ElementType;
class GridManager;

class ContainerGroupManager : public Brindlecap::BCHelpers::Base::Singleton<ContainerGroupManager> {
public:
    static constexpr int MaxElementType = 3;

    const ContainerGroupAreaConfig& Config() const { return _config; }
    void SetConfig(ContainerGroupAreaConfig config) { _config = config; }

    const ElementType* WeakElement() const { return _weakElement; }
    const ElementType* NormalElement() const { return _normalElement; }
    const ElementType* StrongElement() const { return _strongElement; }
    void SetElements(const ElementType* weak, const ElementType* normal, const ElementType* strong);
    // The three kinds in the order weak, normal, strong; a new list each time.
    std::vector<const ElementType*> Elements() const;

    // The groups of the scene in their fixed order (null for a destroyed one).
    std::vector<ContainerGroup*> ContainerGroups() const;
    void SetContainerGroups(const std::vector<ContainerGroup*>& groups);

    // Successful placements in this scene so far.
    int32_t MoveCount() const { return _moveCount; }

    // Every group gets fresh random nests, without the entry effect.
    void Spawn();
    // Starts every group's start-up and counts its placements as moves.
    void Init();
    // Every group: locked, and back at its home position.
    void Lock();
    // Every group recomputes its refresh cooldown (after an upgrade).
    void CalculateRefreshCooldown();
    // Reports out of moves to the game driver when no group fits anywhere.
    void CheckPlace();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Sets the area's world position from its screen ratio.
    void PlaceArea();
    ContainerGroupAreaConfig _config;
    const ElementType* _weakElement = nullptr;
    const ElementType* _normalElement = nullptr;
    const ElementType* _strongElement = nullptr;
    std::vector<engine::Ref<ContainerGroup>> _containerGroups;
    int32_t _moveCount = 0;
    bool _initialised = false;
    // The grid whose sort batches this manager checks after.
    // Tells the driver, through the board's events, that no move is left.
    static void ReportOutOfMoves();
    engine::Ref<Brindlecap::BCScreenManager::ScreenManager> _screenManager;
    engine::Event<float, float>::Id _screenListener = 0;
};

} // namespace Clutchbound::Gameplay
