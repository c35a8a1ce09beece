/*
 * Fills the upgrade manager's callbacks with functions that look up the groups, units and king
 * only when they are called, so the set can be built before a stage exists and a call without one
 * does nothing.
 */
#include "scenes/UpgradeRecompute.h"

#include "game/board/ContainerGroupManager.h"
#include "game/stage/Minion.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/stage/Unit.h"

#include <vector>

namespace Clutchbound::General {

using namespace Clutchbound::Gameplay;

namespace {

// Works on a copy of the set, so a recompute that adds or removes units cannot upset the loop. The
// cast passes over units of the player's faction that are not minions.
void OnAlliedMinions(void (Unit::*recompute)()) {
    std::vector<Unit*> allies;
    if (const UnitSet* set = Unit::Units.Find(Faction::Player))
        set->CopyTo(allies);
    for (Unit* unit : allies)
        if (dynamic_cast<Minion*>(unit))
            (unit->*recompute)();
}

void OnKing(void (Unit::*recompute)()) {
    StageManager* stage = StageManager::Instance();
    if (Gameplay::Player* king = stage ? stage->Player() : nullptr)
        (king->*recompute)();
}

} // namespace

UpgradeManager::Recompute UpgradeRecompute() {
    UpgradeManager::Recompute recompute;
    recompute.RefreshCooldowns = [] {
        if (ContainerGroupManager* groups = ContainerGroupManager::Instance())
            groups->CalculateRefreshCooldown();
    };
    recompute.AlliedMinionHealth = [] { OnAlliedMinions(&Unit::CalculateHealth); };
    recompute.AlliedMinionDamage = [] { OnAlliedMinions(&Unit::CalculateDamage); };
    recompute.PlayerHealth = [] { OnKing(&Unit::CalculateHealth); };
    recompute.PlayerDamage = [] { OnKing(&Unit::CalculateDamage); };
    return recompute;
}

} // namespace Clutchbound::General
