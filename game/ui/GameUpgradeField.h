#pragma once
// One row of the upgrade panel: the kind's current bonus ("+15%"), the
// price of the next upgrade, and a buy button that looks active when the
// saved coins cover the price and inactive (red price) when not. The button
// stays clickable either way; a refused purchase says why: the refusal
// sound, the price in red and a shake of the button.
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/UpgradeManager.h"
#include "game/ui/FontStyle.h"

#include <memory>
#include <string>

namespace Clutchbound::Gameplay {

class GameUpgradeField : public engine::Component {
public:
    engine::Button* Button() const { return _button.Get(); }
    void SetButton(engine::Button* button) { _button = button; }
    engine::Text* ValueText() const { return _valueText.Get(); }
    void SetValueText(engine::Text* text) { _valueText = text; }
    engine::Text* CostText() const { return _costText.Get(); }
    void SetCostText(engine::Text* text) { _costText = text; }
    UpgradeManager::UpgradeType upgradeType() const { return _upgradeType; }
    void SetUpgradeType(UpgradeManager::UpgradeType type) { _upgradeType = type; }

    void SetButtonImages(std::shared_ptr<engine::Sprite> active, std::shared_ptr<engine::Sprite> inactive);
    void SetButtonFonts(FontStyle greenFont, FontStyle redFont);
    void UpdateData();
    void CheckAfford();
    void Upgrade();

    // Whether the last CheckAfford found the price covered.
    bool LooksAffordable() const { return _affordable; }
    // Whether the shake of a refused purchase still runs.
    bool IsShaking() const { return _shake.IsActive(); }
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeWidth = 18; // canvas units
    static constexpr float kRefuseVolume = 0.6f;

    // "+" and the rate in whole percent, halves to the even neighbour.
    static std::string ValueLabel(float rate);
    // The price colour when the coins do not cover it.
    static inline const engine::Color kRed{241.0f / 255.0f, 94.0f / 255.0f, 94.0f / 255.0f, 1};

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ShowRefusal();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _valueText;
    engine::Ref<engine::Text> _costText;
    UpgradeManager::UpgradeType _upgradeType = UpgradeManager::UpgradeType::RefreshRate;
    std::shared_ptr<engine::Sprite> _activeButton;
    std::shared_ptr<engine::Sprite> _inactiveButton;
    FontStyle _greenFont;
    FontStyle _redFont;
    bool _affordable = false;
    engine::Tween _shake;
    float _buttonRestX = 0; // the button's anchored x while it is not shaking
};

} // namespace Clutchbound::Gameplay
