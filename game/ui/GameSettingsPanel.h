#pragma once
// The settings panel, which is also the pause screen: music, vibration and
// hint rows with on (green) and off (red) looks, the privacy screen, and a return
// button. Game time stands still while it is open; a tap on the dimmed
// background closes it like the return button.
#include "engine/render/Sprite.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/FontStyle.h"
#include "game/ui/PanelController.h"

#include <memory>

namespace Clutchbound::Gameplay {

class GameSettingsPanel : public PanelController {
public:
    // The scene builder's parts.
    struct Parts {
        engine::Button* musicButton = nullptr;
        engine::Button* hapticButton = nullptr;
        // The hint of a stuck player, on or off.
        engine::Button* hintButton = nullptr;
        engine::Button* privacyPolicyButton = nullptr;
        engine::Button* returnButton = nullptr;
        std::shared_ptr<engine::Sprite> musicOnSprite, musicOffSprite;
        std::shared_ptr<engine::Sprite> hapticOnSprite, hapticOffSprite;
        std::shared_ptr<engine::Sprite> hintSprite;
        engine::Image* musicSettings = nullptr;
        engine::Image* hapticSettings = nullptr;
        engine::Image* hintSettings = nullptr;
        engine::Text* musicText = nullptr;
        engine::Text* musicOnOFFText = nullptr;
        engine::Text* hapticText = nullptr;
        engine::Text* hapticOnOFFText = nullptr;
        engine::Text* hintText = nullptr;
        engine::Text* hintOnOFFText = nullptr;
        FontStyle greenFont, redFont;
        std::shared_ptr<engine::Sprite> greenButton, redButton;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    void MusicSettings();
    void HapticSettings();
    void HintSettings();
    void CheckButtons();

    void OpenPanel() override;
    void ClosePanel() override;

protected:
    void Start() override;

private:
    // One row's look: its icon, "ON"/"OFF", button and fonts.
    void ShowRow(bool on, engine::Button* button, engine::Image* icon,
                 const std::shared_ptr<engine::Sprite>& onSprite,
                 const std::shared_ptr<engine::Sprite>& offSprite, engine::Text* label, engine::Text* state);

    Parts _parts;
};

} // namespace Clutchbound::Gameplay
