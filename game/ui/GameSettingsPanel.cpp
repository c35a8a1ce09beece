/*
 * Connects the rows of the settings panel to the engine's and game's settings and stops time while
 * the panel is open. The panel keeps no copy of a setting: a tap changes it through
 * SettingsManager or HintManager, then CheckButtons reads all three back and ShowRow repaints each
 * row. SetParts must therefore come before Start, which wires the buttons once and paints the
 * first state.
 */
#include "game/ui/GameSettingsPanel.h"

#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/ui/PrivacyScreen.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HintManager.h"
#include "game/ui/SettingsManager.h"

namespace Clutchbound::Gameplay {

namespace {
// Skips a button the scene did not supply. The listener is not removed later; it holds a Ref
// instead, so a tap that comes after the panel has gone does nothing.
void OnClick(engine::Button* button, engine::Ref<GameSettingsPanel> panel,
             void (GameSettingsPanel::*action)()) {
    if (!button)
        return;
    button->OnClick().Add([panel, action] {
        if (GameSettingsPanel* alive = panel.Get())
            (alive->*action)();
    });
}
} // namespace

void GameSettingsPanel::Start() {
    engine::Ref<GameSettingsPanel> self(this);
    OnClick(_parts.musicButton, self, &GameSettingsPanel::MusicSettings);
    OnClick(_parts.hapticButton, self, &GameSettingsPanel::HapticSettings);
    OnClick(_parts.hintButton, self, &GameSettingsPanel::HintSettings);
    if (_parts.privacyPolicyButton)
        _parts.privacyPolicyButton->OnClick().Add([] { engine::PrivacyScreen::Open(); });
    OnClick(_parts.returnButton, self, &GameSettingsPanel::ClosePanel);
    CheckButtons();
}

void GameSettingsPanel::MusicSettings() {
    SettingsManager::SetMusic();
    CheckButtons();
}

void GameSettingsPanel::HapticSettings() {
    SettingsManager::SetHaptic();
    CheckButtons();
}

void GameSettingsPanel::HintSettings() {
    HintManager::SetHintsOn(!HintManager::HintsOn());
    CheckButtons();
}

// Each part may be null and is then left out. With on false the row gets offSprite, "OFF",
// redButton and redFont.
void GameSettingsPanel::ShowRow(bool on, engine::Button* button, engine::Image* icon,
                                const std::shared_ptr<engine::Sprite>& onSprite,
                                const std::shared_ptr<engine::Sprite>& offSprite, engine::Text* label,
                                engine::Text* state) {
    if (icon)
        icon->SetSprite(on ? onSprite : offSprite);
    if (state)
        state->SetText(on ? "ON" : "OFF");
    if (button)
        if (auto* image = button->GetComponent<engine::Image>())
            image->SetSprite(on ? _parts.greenButton : _parts.redButton);
    const FontStyle& font = on ? _parts.greenFont : _parts.redFont;
    if (state)
        font.ApplyTo(*state);
    if (label)
        font.ApplyTo(*label);
}

void GameSettingsPanel::CheckButtons() {
    // 1.
    ShowRow(engine::Haptics::IsEnabled(), _parts.hapticButton, _parts.hapticSettings, _parts.hapticOnSprite,
            _parts.hapticOffSprite, _parts.hapticText, _parts.hapticOnOFFText);
    // 2. Music is on while the master track is not muted.
    ShowRow(!engine::SoundManager::IsMuted(), _parts.musicButton, _parts.musicSettings, _parts.musicOnSprite,
            _parts.musicOffSprite, _parts.musicText, _parts.musicOnOFFText);
    // The hint row passes one sprite for both states, so only its button, text and font tell on
    // from off.
    ShowRow(HintManager::HintsOn(), _parts.hintButton, _parts.hintSettings, _parts.hintSprite,
            _parts.hintSprite, _parts.hintText, _parts.hintOnOFFText);
}

void GameSettingsPanel::OpenPanel() {
    // Without a GameUIManager there is no background, but the panel still opens and stops time.
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->OpenExitBG(true);
    PanelController::OpenPanel();
    SetTimeScale(0);
}

void GameSettingsPanel::ClosePanel() {
    PanelController::ClosePanel();
    // Sets the scale to 1 rather than to a remembered value, so whatever scale held before opening
    // is not restored.
    SetTimeScale(1);
}

} // namespace Clutchbound::Gameplay
