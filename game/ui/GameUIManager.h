#pragma once
// The game scene's screen: the coin counter, the pause and upgrade buttons,
// the wave banner, the egg-level bar and the four panels (settings,
// upgrades, game over, no moves left) over a dimmed background. It keeps the
// panel opened last, opens the no-moves and game-over panels when the
// driver reports them, shows the level's banners and upgrade panel, and
// opens the pause panel when the window loses focus during play or the back
// key (Escape) is pressed on the plain game screen.
#include "core/Singleton.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BackKeyHold.h"
#include "game/ui/CurrencyInfo.h"
#include "game/ui/GamePanels.h"
#include "game/ui/GameSettingsPanel.h"
#include "game/ui/LevelBar.h"
#include "game/ui/LevelClearedBanner.h"
#include "game/ui/NewEgg.h"

#include <string>

namespace Clutchbound::Gameplay {

class GameUIManager : public Brindlecap::BCHelpers::Base::Singleton<GameUIManager> {
public:
    PanelController* ActivePanel() const { return _activePanel.Get(); }
    GameSettingsPanel* SettingsPanel() const { return _settingsPanel.Get(); }
    GameUpgradePanel* UpgradePanel() const { return _upgradePanel.Get(); }
    NoMovePanel* NoMovesPanel() const { return _noMovesPanel.Get(); }
    Gameplay::GameOverPanel* GameOverPanel() const { return _gameOverPanel.Get(); }
    engine::Button* ExitBackground() const { return _exitBackground.Get(); }
    CurrencyInfo* CoinInfo() const { return _coinInfo.Get(); }
    NewEgg* NewEggPopUp() const { return _newEggPopUp.Get(); }
    LevelBar* LevelBarElement() const { return _levelBarElement.Get(); }
    engine::Button* pauseButton() const { return _pauseButton.Get(); }
    // The game screen's button that opens the upgrade panel at any time.
    engine::Button* upgradeButton() const { return _upgradeButton.Get(); }
    engine::Text* waveInfo() const { return _waveInfo.Get(); }
    const engine::RoutineHandle& WaveInfoRoutine() const { return _waveInfoRoutine; }

    // The scene builder's references.
    void SetPanels(GameSettingsPanel* settings, GameUpgradePanel* upgrades, NoMovePanel* noMoves,
                   Gameplay::GameOverPanel* gameOver);
    void SetExitBackground(engine::Button* background) { _exitBackground = background; }
    void SetCoinInfo(CurrencyInfo* info) { _coinInfo = info; }
    void SetNewEggPopUp(NewEgg* popUp) { _newEggPopUp = popUp; }
    void SetLevelBarElement(LevelBar* bar) { _levelBarElement = bar; }
    void SetPauseButton(engine::Button* button) { _pauseButton = button; }
    void SetUpgradeButton(engine::Button* button) { _upgradeButton = button; }
    void SetWaveInfo(engine::Text* text) { _waveInfo = text; }
    void SetLevelClearedBanner(LevelClearedBanner* banner) { _levelCleared = banner; }
    LevelClearedBanner* LevelCleared() const { return _levelCleared.Get(); }

    void SetActivePanel(PanelController* panel) { _activePanel = panel; }
    void CloseActivePanel();
    void OpenExitBG(bool interactable);
    void HideExitBG();
    engine::RoutineHandle SetWaveText(const std::string& text, float duration, float effectDuration);
    engine::RoutineHandle SetWaveText(const std::string& text, engine::Color color, float duration,
                                      float effectDuration);

    // How far the banner rises into place and away.
    static constexpr float kBannerRise = 10;

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine WaveInfoRoutine(std::string text, engine::Color color, float duration,
                                    float effectDuration);
    void FetchCoins(int change);
    // Focus loss during play: the player comes back to the pause panel.
    void OnFocusChanged(bool focused);
    // The back key on the plain game screen during play opens the pause panel.
    bool PauseOnBackKey();

    engine::Ref<PanelController> _activePanel;
    engine::Ref<GameSettingsPanel> _settingsPanel;
    engine::Ref<GameUpgradePanel> _upgradePanel;
    engine::Ref<NoMovePanel> _noMovesPanel;
    engine::Ref<Gameplay::GameOverPanel> _gameOverPanel;
    engine::Ref<engine::Button> _exitBackground;
    engine::Ref<CurrencyInfo> _coinInfo;
    engine::Ref<NewEgg> _newEggPopUp;
    engine::Ref<LevelBar> _levelBarElement;
    engine::Ref<engine::Button> _pauseButton;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::Text> _waveInfo;
    engine::Ref<LevelClearedBanner> _levelCleared;
    engine::RoutineHandle _waveInfoRoutine;
    // The oldest hold on the back key: on the plain game screen it pauses.
    BackKeyHold _backKey;
    // Where the banner rests between banners, so that a long play of
    // banners does not carry it up the screen.
    engine::Vector2 _bannerRest;
    bool _bannerRestKnown = false;

    int _pauseListener = 0;
    int _upgradeListener = 0;
    int _exitListener = 0;
    int _spendListener = 0;
    bool _spendSubscribed = false;
    int _outOfMovesListener = 0;
    int _gameEndedListener = 0;
    int _focusListener = 0;
};

} // namespace Clutchbound::Gameplay
