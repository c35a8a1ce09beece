#pragma once
// The egg-level bar under the stage: the levels of the three egg kinds
// (1, 2 and 5) and a reward badge that stays hidden.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Clutchbound::Gameplay {

class LevelBar : public engine::Component {
public:
    void SetTexts(engine::Text* first, engine::Text* second, engine::Text* third);
    void SetRewardBadge(engine::Image* badge) { _rewardBadge = badge; }
    engine::Text* firstEggLevel() const { return _firstEggLevel.Get(); }
    engine::Text* secondEggLevel() const { return _secondEggLevel.Get(); }
    engine::Text* thirdEggLevel() const { return _thirdEggLevel.Get(); }
    engine::Image* RewardBadge() const { return _rewardBadge.Get(); }

    void UpdateEggLevels();

protected:
    void Start() override { UpdateEggLevels(); }

private:
    engine::Ref<engine::Text> _firstEggLevel;
    engine::Ref<engine::Text> _secondEggLevel;
    engine::Ref<engine::Text> _thirdEggLevel;
    engine::Ref<engine::Image> _rewardBadge;
};

} // namespace Clutchbound::Gameplay
