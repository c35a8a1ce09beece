/*
 * Connects the game screen to the driver, the level, the buttons and the saved coins; most of what
 * arrives ends in a panel opening or closing, or in a wave banner. OnAwake subscribes to the
 * driver's events, Start hands the level its callbacks and takes the back key, and StartUp
 * attaches the buttons before waiting for the record and the coin counter after it. The callbacks
 * hold a Ref to this object and test it at each call, so a late call finds nothing to do. The
 * active panel is the shared state: focus loss, the back key and the level's upgrade request all
 * look at it first.
 */
#include "game/ui/GameUIManager.h"

#include "data/LocalDataManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/progress/CurrencyManager.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

void GameUIManager::SetPanels(GameSettingsPanel* settings, GameUpgradePanel* upgrades, NoMovePanel* noMoves,
                              Gameplay::GameOverPanel* gameOver) {
    _settingsPanel = settings;
    _upgradePanel = upgrades;
    _noMovesPanel = noMoves;
    _gameOverPanel = gameOver;
}

void GameUIManager::OnAwake() {
    engine::Ref<GameUIManager> self(this);
    // The driver reports up; the panels open here.
    GameEvents& game = GameEvents::Current();
    _outOfMovesListener = game.OutOfMovesReported.Add([self] {
        if (GameUIManager* ui = self.Get(); ui && ui->NoMovesPanel())
            ui->NoMovesPanel()->OpenPanel();
    });
    // A win opens nothing here; only a lost game brings up the game-over panel.
    _gameEndedListener = game.GameEnded.Add([self](bool win) {
        if (GameUIManager* ui = self.Get(); ui && !win && ui->GameOverPanel())
            ui->GameOverPanel()->OpenPanel();
    });
    _focusListener = engine::Engine::Current().FocusChanged().Add([self](bool focused) {
        if (GameUIManager* ui = self.Get())
            ui->OnFocusChanged(focused);
    });
}

void GameUIManager::Start() {
    // The level shows its banners and waits on the upgrade panel through this seam.
    if (LevelManager* level = LevelManager::Instance()) {
        engine::Ref<GameUIManager> self(this);
        LevelManager::Screen screen;
        screen.SetWaveText = [self](const std::string& text, engine::Color color, float duration,
                                    float effectDuration) {
            GameUIManager* ui = self.Get();
            return ui ? ui->SetWaveText(text, color, duration, effectDuration) : engine::RoutineHandle{};
        };
        screen.OpenUpgradePanel = [self] {
            GameUIManager* ui = self.Get();
            if (!ui)
                return;
            // A play that has ended (game over, or no move left) opens no
            // upgrade panel: closing its panel would run the restart that
            // only the player's tap may ask for.
            if (dynamic_cast<RestartPanel*>(ui->ActivePanel()))
                return;
            // A panel that is still open, such as the settings, is closed before the upgrade panel
            // opens over the same background.
            ui->CloseActivePanel();
            if (GameUpgradePanel* panel = ui->UpgradePanel())
                panel->OpenPanel();
        };
        // A missing screen or panel counts as closed, so a level waiting for the upgrade panel to
        // go away is not held up by one that does not exist.
        screen.UpgradePanelOpen = [self] {
            GameUIManager* ui = self.Get();
            GameUpgradePanel* panel = ui ? ui->UpgradePanel() : nullptr;
            return panel && panel->IsActiveAndEnabled();
        };
        screen.LevelCleared = [self](int nextLoop) {
            GameUIManager* ui = self.Get();
            LevelClearedBanner* banner = ui ? ui->LevelCleared() : nullptr;
            return banner ? banner->Play(nextLoop) : engine::RoutineHandle{};
        };
        level->SetScreen(std::move(screen));
    }
    // Held first, so every open panel is offered the key before it.
    engine::Ref<GameUIManager> self(this);
    // The returned bool says whether the key was used: true only when PauseOnBackKey opened the
    // settings panel.
    _backKey.Take([self] {
        GameUIManager* ui = self.Get();
        return ui && ui->PauseOnBackKey();
    });
    StartRoutine(StartUp());
}

engine::Routine GameUIManager::StartUp() {
    // 1.
    engine::Ref<GameUIManager> self(this);
    // The buttons are attached before the wait below, so a tap is handled even while the record is
    // still loading.
    if (engine::Button* pause = _pauseButton.Get())
        _pauseListener = pause->OnClick().Add([self] {
            if (GameUIManager* ui = self.Get(); ui && ui->SettingsPanel())
                ui->SettingsPanel()->OpenPanel();
        });
    if (engine::Button* upgrade = _upgradeButton.Get())
        _upgradeListener = upgrade->OnClick().Add([self] {
            if (GameUIManager* ui = self.Get(); ui && ui->UpgradePanel())
                ui->UpgradePanel()->OpenPanel();
        });
    if (engine::Button* exit = _exitBackground.Get())
        _exitListener = exit->OnClick().Add([self] {
            if (GameUIManager* ui = self.Get())
                ui->CloseActivePanel();
        });
    // 2.
    co_await LocalDataManager::Wait();
    // 3.
    if (CurrencyInfo* info = _coinInfo.Get()) {
        // The counter pulls its amount through this function at each fetch. The manager is looked
        // up anew every time instead of being captured, and a missing manager or record reads as 0
        // coins.
        info->FetchAmount = [] {
            LocalDataManager* data = LocalDataManager::Instance();
            return data && data->UserData() ? data->UserData()->Coins() : 0;
        };
        info->Fetch(false);
    }
    if (CurrencyManager* coins = CurrencyManager::Instance()) {
        _spendListener = coins->OnSpendCoins.Add([self](int change) {
            if (GameUIManager* ui = self.Get())
                ui->FetchCoins(change);
        });
        // The object can be destroyed while StartUp is still waiting, or there may be no currency
        // manager. This flag tells OnDestroy whether _spendListener holds a real subscription or
        // just its initial 0.
        _spendSubscribed = true;
    }
}

// Buttons and managers are looked up again here, because at teardown some of them may already be
// gone.
void GameUIManager::OnDestroy() {
    if (engine::Button* pause = _pauseButton.Get())
        pause->OnClick().Remove(_pauseListener);
    if (engine::Button* upgrade = _upgradeButton.Get())
        upgrade->OnClick().Remove(_upgradeListener);
    if (engine::Button* exit = _exitBackground.Get())
        exit->OnClick().Remove(_exitListener);
    if (CurrencyManager* coins = CurrencyManager::Instance(); coins && _spendSubscribed)
        coins->OnSpendCoins.Remove(_spendListener);
    GameEvents& game = GameEvents::Current();
    game.OutOfMovesReported.Remove(_outOfMovesListener);
    game.GameEnded.Remove(_gameEndedListener);
    engine::Engine::Current().FocusChanged().Remove(_focusListener);
    _backKey.Release();
    // An empty screen replaces the callbacks made in Start, so the level no longer holds functions
    // that refer to this object.
    if (LevelManager* level = LevelManager::Instance())
        level->SetScreen({});
}

// The spent amount is ignored: the counter reads the new total itself through FetchAmount.
void GameUIManager::FetchCoins(int) {
    if (CurrencyInfo* info = _coinInfo.Get())
        info->Fetch(true);
}

void GameUIManager::OnFocusChanged(bool focused) {
    // Only during play: an open panel already holds the game (or ends it).
    if (focused || ActivePanel())
        return;
    const GameManager* driver = GameManager::Instance();
    if (!driver || !driver->HasStarted())
        return;
    if (GameSettingsPanel* settings = SettingsPanel())
        settings->OpenPanel();
}

// False leaves the key unused: when a panel is open, before play has started, or when there is no
// settings panel to show.
bool GameUIManager::PauseOnBackKey() {
    if (ActivePanel())
        return false;
    const GameManager* driver = GameManager::Instance();
    GameSettingsPanel* settings = SettingsPanel();
    if (!driver || !driver->HasStarted() || !settings)
        return false;
    settings->OpenPanel();
    return true;
}

// The active panel reference is not cleared here; this only asks the panel to close, and does
// nothing when none is open.
void GameUIManager::CloseActivePanel() {
    if (PanelController* panel = ActivePanel())
        panel->ClosePanel();
}

// With interactable false the background still shows, but a tap on it does not reach the listener
// that closes the active panel.
void GameUIManager::OpenExitBG(bool interactable) {
    engine::Button* background = _exitBackground.Get();
    if (!background)
        return;
    background->GetGameObject().SetActive(true);
    background->SetInteractable(interactable);
}

void GameUIManager::HideExitBG() {
    if (engine::Button* background = _exitBackground.Get())
        background->GetGameObject().SetActive(false);
}

engine::RoutineHandle GameUIManager::SetWaveText(const std::string& text, float duration,
                                                 float effectDuration) {
    return SetWaveText(text, engine::Color{1, 1, 1, 1}, duration, effectDuration);
}

// One banner runs at a time: a new text stops the routine of the previous one before starting its
// own. The returned handle lets the caller wait for the whole banner, and is empty when no banner
// text is set.
engine::RoutineHandle GameUIManager::SetWaveText(const std::string& text, engine::Color color, float duration,
                                                 float effectDuration) {
    // 0.
    if (_waveInfoRoutine.IsRunning())
        StopRoutine(_waveInfoRoutine);
    _waveInfoRoutine = {};
    if (!_waveInfo)
        return {};
    _waveInfoRoutine = StartRoutine(WaveInfoRoutine(text, color, duration, effectDuration));
    return _waveInfoRoutine;
}

// The text is taken by value because the routine lives on after the caller's string may be gone. A
// full run lasts two effects and the hold: with effectDuration 0.5 and duration 2, about 3
// seconds.
engine::Routine GameUIManager::WaveInfoRoutine(std::string text, engine::Color color, float duration,
                                               float effectDuration) {
    engine::Text& banner = *_waveInfo;
    engine::RectTransform& rect = *banner.GetRectTransform();
    // 1. A stopped banner leaves its tweens running: start from where it is.
    banner.SetText(text);
    banner.SetColor(color);
    banner.SetAlpha(0);
    const engine::Vector2 p = rect.AnchoredPosition();
    // Only the first banner records the rest position. A later one may begin where a stopped
    // banner was left, so its own start cannot be trusted as the resting place.
    if (!_bannerRestKnown) {
        _bannerRest = p;
        _bannerRestKnown = true;
    }
    // With kBannerRise 10 and a start at y 100, the banner is set to 90, rises to 100, leaves
    // towards 110 and is finally put back at its rest.
    rect.SetAnchoredPosition({p.x, p.y - kBannerRise});
    // 2.
    engine::Tween fadeIn = engine::UITweens::Fade(banner, 1, effectDuration).SetEase(engine::Ease::OutQuint);
    engine::Tween riseIn =
        engine::UITweens::AnchorPosY(rect, p.y, effectDuration).SetEase(engine::Ease::OutExpo);
    // Both tweens were started before this wait, so they run side by side, and waiting for one
    // after the other takes one effectDuration instead of two.
    co_await fadeIn.WaitForCompletion();
    co_await riseIn.WaitForCompletion();
    // 3.
    co_await engine::TimedWait{duration};
    // 4.
    engine::Tween fadeOut = engine::UITweens::Fade(banner, 0, effectDuration).SetEase(engine::Ease::InQuint);
    engine::Tween riseOut =
        engine::UITweens::AnchorPosY(rect, p.y + kBannerRise, effectDuration).SetEase(engine::Ease::InExpo);
    co_await fadeOut.WaitForCompletion();
    co_await riseOut.WaitForCompletion();
    // The faded banner goes back to its place, so that banner after banner
    // does not climb the screen.
    rect.SetAnchoredPosition(_bannerRest);
    // 5.
    _waveInfoRoutine = {};
}

} // namespace Clutchbound::Gameplay
