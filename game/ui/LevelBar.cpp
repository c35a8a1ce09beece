/*
 * Fills the three egg-level labels and hides the reward badge, skipping whatever is unset. Start
 * does this once; a label set later needs another UpdateEggLevels call.
 */
#include "game/ui/LevelBar.h"

#include "engine/scene/GameObject.h"

namespace Clutchbound::Gameplay {

void LevelBar::SetTexts(engine::Text* first, engine::Text* second, engine::Text* third) {
    _firstEggLevel = first;
    _secondEggLevel = second;
    _thirdEggLevel = third;
}

void LevelBar::UpdateEggLevels() {
    const int first = 1;
    if (engine::Text* text = _firstEggLevel.Get())
        text->SetText(std::to_string(first));
    // Follows the first level, 1 + 1 giving "2"; the third label is fixed.
    if (engine::Text* text = _secondEggLevel.Get())
        text->SetText(std::to_string(first + 1));
    if (engine::Text* text = _thirdEggLevel.Get())
        text->SetText("5");
    if (engine::Image* badge = _rewardBadge.Get())
        badge->GetGameObject().SetActive(false);
}

} // namespace Clutchbound::Gameplay
