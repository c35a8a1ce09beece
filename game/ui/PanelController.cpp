/*
 * Shows or hides the panel's game object and tells the active scene's UI manager which panel is
 * open. Opening registers this panel and then starts the growth tween; closing clears the
 * registration and the background without any tween.
 */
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
    // A panel opened again may still have its last growth running. That tween has to go before the
    // scale is set to 0, or two tweens would write the same scale.
    engine::Tweens::KillTweensOf(&transform);
    transform.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(transform, 1, kOpenSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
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
