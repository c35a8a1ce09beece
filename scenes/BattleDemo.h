#pragma once
// A developer option (--battle-demo): once the play has started, spawns the
// level's unit waves on the stage one after another, each when the enemies
// of the one before are gone, looping, so that the fight can be looked at
// without the level's pauses between waves. The level is not started then.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Clutchbound::Gameplay {
class Level;
}

namespace Clutchbound::General {

class BattleDemo : public engine::Component {
public:
    void SetLevel(std::shared_ptr<const Gameplay::Level> level) { _level = std::move(level); }

protected:
    void Start() override;

private:
    engine::Routine Run();
    std::shared_ptr<const Gameplay::Level> _level;
};

} // namespace Clutchbound::General
