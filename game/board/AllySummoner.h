#pragma once
// The seam through which a completed nest summons its ally. The game driver
// installs its SpawnAlly here; a board running without one (the board lab,
// tests) says so once and carries on.
#include "engine/base/Vector.h"

#include <functional>

namespace Clutchbound::Gameplay {

class MinionConfig;

class AllySummoner {
public:
    using Handler = std::function<void(engine::Vector3 effectInit, const MinionConfig* minion)>;

    // An empty handler removes the installed one.
    static void SetHandler(Handler handler);
    static bool HasHandler();
    static void Summon(engine::Vector3 effectInit, const MinionConfig* minion);
};

} // namespace Clutchbound::Gameplay
