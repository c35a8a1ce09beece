/*
 * Shows one upgrade kind and buys it on a tap. UpdateData writes the bonus and price, while
 * CheckAfford compares the saved coins with the price and sets the button image and price style.
 * Upgrade leaves the decision to the upgrade manager: success refreshes both and saves, refusal
 * goes to ShowRefusal. The affordable look is display only and never blocks a tap, and OnEnable
 * refreshes just the texts, so the look changes only when CheckAfford runs.
 */
#include "game/ui/GameUpgradeField.h"

#include "core/Math.h"
#include "data/LocalDataManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

namespace {
Brindlecap::BCLocalDataManager::UserData* Record() {
    LocalDataManager* data = LocalDataManager::Instance();
    return data ? data->UserData() : nullptr;
}
} // namespace

// A rate of 0.15 gives "+15%"; 0.125 is exactly 12.5 percent and gives "+12%", while 0.375 gives
// "+38%".
std::string GameUpgradeField::ValueLabel(float rate) {
    // nearbyint rounds halves to even in the default rounding mode.
    const float percent = rate * 100.0f;
    return "+" + std::to_string(Brindlecap::BCHelpers::Methods::Math::SaturatedInt(std::nearbyint(percent))) +
           "%";
}

void GameUpgradeField::Start() {
    if (engine::Button* button = _button.Get()) {
        engine::Ref<GameUpgradeField> self(this);
        // Attached here and not in OnEnable, which runs at every opening: a listener added each
        // time would make one tap buy several upgrades.
        button->OnClick().Add([self] {
            if (GameUpgradeField* field = self.Get())
                field->Upgrade();
        });
    }
}

void GameUpgradeField::OnEnable() {
    // Every opening of the panel; before the record has loaded there is
    // nothing to show yet (the panel's start-up fills the row then).
    if (Record())
        UpdateData();
}

void GameUpgradeField::SetButtonImages(std::shared_ptr<engine::Sprite> active,
                                       std::shared_ptr<engine::Sprite> inactive) {
    _activeButton = std::move(active);
    _inactiveButton = std::move(inactive);
}

void GameUpgradeField::SetButtonFonts(FontStyle greenFont, FontStyle redFont) {
    _greenFont = std::move(greenFont);
    _redFont = std::move(redFont);
}

void GameUpgradeField::UpdateData() {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    if (!upgrades)
        return;
    if (engine::Text* value = _valueText.Get())
        value->SetText(ValueLabel(upgrades->GetUpgradeValue(_upgradeType)));
    if (engine::Text* cost = _costText.Get())
        cost->SetText(std::to_string(upgrades->GetUpgradeCost(_upgradeType)));
}

void GameUpgradeField::CheckAfford() {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    const auto* record = Record();
    if (!upgrades || !record)
        return;
    // Coins equal to the price are enough: 50 coins cover a price of 50, 49 do not. Without a
    // manager or record the method has already returned, and the previous look stays.
    _affordable = record->Coins() >= upgrades->GetUpgradeCost(_upgradeType);
    auto* image = _button ? _button->GetComponent<engine::Image>() : nullptr;
    if (image)
        image->SetSprite(_affordable ? _activeButton : _inactiveButton);
    if (engine::Text* cost = _costText.Get()) {
        (_affordable ? _greenFont : _redFont).ApplyTo(*cost);
        // Set after the font style, so this colour is the one that remains.
        cost->SetColor(_affordable ? engine::Color::White() : kRed);
    }
}

void GameUpgradeField::Upgrade() {
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (!upgrades)
        return;
    if (!upgrades->TryUpgrade(_upgradeType)) {
        ShowRefusal();
        return;
    }
    // A purchase can change the bonus, the price and the coins, so the texts and the look are both
    // refreshed before the record is saved.
    UpdateData();
    CheckAfford();
    if (LocalDataManager* data = LocalDataManager::Instance())
        data->Save();
}

void GameUpgradeField::ShowRefusal() {
    engine::SoundManager::Play("refuse", kRefuseVolume, engine::SoundTrack::UI);
    if (engine::Text* cost = _costText.Get()) {
        _redFont.ApplyTo(*cost);
        cost->SetColor(kRed);
    }
    engine::Button* button = _button.Get();
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect)
        return;
    // A tap during a shake starts it again from the button's rest.
    if (!_shake.IsActive())
        _buttonRestX = rect->AnchoredPosition().x;
    // Killed only after the check above, which needs to see the old shake as active. With a rest
    // of 200 and a second tap while the button stands at 205, the rest stays 200; reading it anew
    // would move the button a little with each tap.
    _shake.Kill();
    const float restX = _buttonRestX;
    // On unscaled time: the panel holds the game still.
    _shake = engine::Tweens::To([] { return 0.0f; },
                                [rect, restX](float t) {
                                    // The tween runs t evenly from 0 to 1, and the offset is
                                    // always added to the fixed rest, so it does not build up: a
                                    // Shake value of 0.5 puts x at 209 for a rest of 200. Only x
                                    // is replaced, so y keeps its current value.
                                    engine::Vector2 at = rect->AnchoredPosition();
                                    at.x =
                                        restX + Brindlecap::BCHelpers::Methods::Math::Shake(t) * kShakeWidth;
                                    rect->SetAnchoredPosition(at);
                                },
                                1.0f, kShakeSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetUpdate(true)
                 .SetTarget(rect);
}

} // namespace Clutchbound::Gameplay
