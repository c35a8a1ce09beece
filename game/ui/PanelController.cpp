#include "game/ui/PanelController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HomeUIManager.h"

namespace Clutchbound::Gameplay {

namespace {
// The two scenes with panels, told apart by the active scene's name.
bool ActiveSceneIs(const char* name) {
    // With no active scene the answer is false, so callers then turn to GameUIManager.
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    return scene && scene->Name() == name;
}
} // namespace

void PanelController::OpenPanel() {
    GetGameObject().SetActive(true);
    // The scene's UI keeps the panel opened last.
    if (ActiveSceneIs("Home")) {
        if (Home::HomeUIManager* home = Home::HomeUIManager::Instance())
            home->SetActivePanel(this);
    } else if (GameUIManager* ui = GameUIManager::Instance()) {
        ui->SetActivePanel(this);
    }
    engine::Transform& transform = GetTransform();
    engine::Tweens::KillTweensOf(&transform);
    transform.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(transform, 1, kOpenSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    // Opened again while open, it stays where it stood among the holds.
    if (!_backKey.IsHeld()) {
        engine::Ref<PanelController> self(this);
        _backKey.Take([self] {
            PanelController* panel = self.Get();
            return panel && panel->IsActiveAndEnabled() && panel->OnBackKey();
        });
    }
}

bool PanelController::OnBackKey() {
    ClosePanel();
    return true;
}

void PanelController::OnDisable() {
    // However it was hidden: by its close, or with its scene.
    _backKey.Release();
}

void PanelController::ClosePanel() {
    GetGameObject().SetActive(false);
    if (ActiveSceneIs("Home")) {
        if (Home::HomeUIManager* home = Home::HomeUIManager::Instance()) {
            home->HideExitBackground();
            home->SetActivePanel(nullptr);
        }
    } else if (GameUIManager* ui = GameUIManager::Instance()) {
        ui->HideExitBG();
        ui->SetActivePanel(nullptr);
    }
}

void PanelController::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
}

} // namespace Clutchbound::Gameplay
