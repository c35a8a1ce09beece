#pragma once
// The game scene's panels besides settings: the upgrade panel (opened between
// waves and by the upgrade button; the play goes on while the player shops),
// the game-over panel (its restart reloads the scene) and the no-moves panel
// (its restart sends the level back to its checkpoint). The last two stop
// game time while open and report themselves to analytics.
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/FontStyle.h"
#include "game/ui/GameUpgradeField.h"
#include "game/ui/PanelController.h"

#include <memory>
#include <vector>

namespace Clutchbound::Gameplay {

class GameUpgradePanel : public PanelController {
public:
    engine::Button* returnButton() const { return _returnButton.Get(); }
    void SetReturnButton(engine::Button* button) { _returnButton = button; }
    const std::vector<GameUpgradeField*>& upgradeFields() const { return _upgradeFields; }
    void SetUpgradeFields(std::vector<GameUpgradeField*> fields) { _upgradeFields = std::move(fields); }
    void SetLooks(std::shared_ptr<engine::Sprite> activeButton,
                  std::shared_ptr<engine::Sprite> inactiveButton, FontStyle greenFont, FontStyle redFont);

    void OpenPanel() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void CheckAllAfford(int amountChange);

    engine::Ref<engine::Button> _returnButton;
    std::vector<GameUpgradeField*> _upgradeFields; // children of the panel: they live as long
    FontStyle _greenFont;
    FontStyle _redFont;
    std::shared_ptr<engine::Sprite> _activeButton;
    std::shared_ptr<engine::Sprite> _inactiveButton;
    int _gainListener = 0;
    int _spendListener = 0;
    bool _subscribed = false;
};

// A panel whose one button restarts: it stops game time while open.
class RestartPanel : public PanelController {
public:
    engine::Button* restartButton() const { return _restartButton.Get(); }
    void SetRestartButton(engine::Button* button) { _restartButton = button; }

protected:
    void Start() override;
    // The back key is taken and does nothing: only a tap on the button
    // restarts, and no pause panel opens over the ended play.
    bool OnBackKey() override { return true; }
    // Opens over the blocking background with time stopped, and reports.
    void OpenStopped(const char* eventName, const char* waveKey, const char* loopKey);

private:
    engine::Ref<engine::Button> _restartButton;
};

class GameOverPanel : public RestartPanel {
public:
    void OpenPanel() override;
    // Reloads the scene.
    void ClosePanel() override;
};

class NoMovePanel : public RestartPanel {
public:
    void OpenPanel() override;
    // Back to the checkpoint in this scene.
    void ClosePanel() override;
};

} // namespace Clutchbound::Gameplay
