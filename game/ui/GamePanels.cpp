/*
 * Runs the upgrade, game-over and no-moves panels on top of PanelController. The upgrade panel
 * loads its fields once the saved data is ready, then checks them again at each coin gain or
 * spend. The other two share RestartPanel: OpenStopped shows the panel, stops time and reports the
 * event, and the button calls ClosePanel, which lets time run and asks the GameManager for the
 * restart.
 */
#include "game/ui/GamePanels.h"

#include "data/LocalDataManager.h"
#include "engine/services/Analytics.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/ui/GameUIManager.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

// Only stores the looks; StartUp hands them to the fields once, so they must be set before its
// data wait ends.
void GameUpgradePanel::SetLooks(std::shared_ptr<engine::Sprite> activeButton,
                                std::shared_ptr<engine::Sprite> inactiveButton, FontStyle greenFont,
                                FontStyle redFont) {
    _activeButton = std::move(activeButton);
    _inactiveButton = std::move(inactiveButton);
    _greenFont = std::move(greenFont);
    _redFont = std::move(redFont);
}

void GameUpgradePanel::OpenPanel() {
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->OpenExitBG(false);
    PanelController::OpenPanel();
}

void GameUpgradePanel::Start() {
    StartRoutine(StartUp());
}

// The return button works before the saved data is loaded, while the fields and the coin events
// have to wait for it.
engine::Routine GameUpgradePanel::StartUp() {
    // 1.
    if (engine::Button* button = _returnButton.Get()) {
        engine::Ref<GameUpgradePanel> self(this);
        button->OnClick().Add([self] {
            if (GameUpgradePanel* panel = self.Get())
                panel->ClosePanel();
        });
    }
    // 2.
    co_await LocalDataManager::Wait();
    // 3.
    for (GameUpgradeField* field : _upgradeFields) {
        field->SetButtonImages(_activeButton, _inactiveButton);
        field->SetButtonFonts(_greenFont, _redFont);
        field->UpdateData();
        field->CheckAfford();
    }
    // 4.
    if (CurrencyManager* coins = CurrencyManager::Instance()) {
        // Both listeners hold a plain this, so OnDestroy must remove them.
        _gainListener = coins->OnGainCoins.Add([this](int change) { CheckAllAfford(change); });
        _spendListener = coins->OnSpendCoins.Add([this](int change) { CheckAllAfford(change); });
        _subscribed = true;
    }
}

void GameUpgradePanel::OnDestroy() {
    CurrencyManager* coins = CurrencyManager::Instance();
    // Still false if the panel goes while StartUp is waiting; the ids then belong to no listener.
    if (!_subscribed || !coins)
        return;
    coins->OnGainCoins.Remove(_gainListener);
    coins->OnSpendCoins.Remove(_spendListener);
}

// The amount is ignored, as each field checks its own state anew.
void GameUpgradePanel::CheckAllAfford(int) {
    for (GameUpgradeField* field : _upgradeFields)
        field->CheckAfford();
}

void RestartPanel::Start() {
    if (engine::Button* button = _restartButton.Get()) {
        engine::Ref<RestartPanel> self(this);
        // ClosePanel is virtual, so this one listener runs the restart of whichever derived panel
        // it sits on.
        button->OnClick().Add([self] {
            if (RestartPanel* panel = self.Get())
                panel->ClosePanel();
        });
    }
}

void RestartPanel::OpenStopped(const char* eventName, const char* waveKey, const char* loopKey) {
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->OpenExitBG(false);
    // Called by its base name: the derived OpenPanel calls this method, so a virtual call would
    // recurse.
    PanelController::OpenPanel();
    SetTimeScale(0);
    const LevelManager* level = LevelManager::Instance();
    engine::Analytics::CustomEvent(eventName, {{waveKey, level ? level->CurrentWaveIndex() : 0},
                                               {loopKey, level ? level->LoopCount() : 0}});
}

void GameOverPanel::OpenPanel() {
    // Capitalised, unlike the no-moves event: the analytics board reads them so.
    OpenStopped("game_over", "Wave", "Loop");
}

void GameOverPanel::ClosePanel() {
    PanelController::ClosePanel();
    // Time runs again before the driver is asked to restart.
    SetTimeScale(1);
    if (GameManager* driver = GameManager::Instance())
        driver->RestartGame();
}

void NoMovePanel::OpenPanel() {
    OpenStopped("no_move_left", "wave", "loop");
}

void NoMovePanel::ClosePanel() {
    PanelController::ClosePanel();
    SetTimeScale(1);
    if (GameManager* driver = GameManager::Instance())
        driver->RestartToCheckpoint();
}

} // namespace Clutchbound::Gameplay
