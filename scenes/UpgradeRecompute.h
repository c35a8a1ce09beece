#pragma once
// What an upgrade purchase recomputes at once above the upgrade manager: the
// groups' refresh cooldowns and the health or damage of the allied minions
// and the king already on the stage (enemies are never touched).
#include "game/progress/UpgradeManager.h"

namespace Clutchbound::General {

Gameplay::UpgradeManager::Recompute UpgradeRecompute();

} // namespace Clutchbound::General
