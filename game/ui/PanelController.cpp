#include "game/ui/PanelController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ui/GameUIManager.h"

namespace Clutchbound::Gameplay {

void PanelController::OpenPanel() {
    GetGameObject().SetActive(true);
    // The home screen's panels come with the home screen; in the game scene
    // the game UI keeps the one opened last.
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->SetActivePanel(this);
    engine::Transform& transform = GetTransform();
    engine::Tweens::KillTweensOf(&transform);
    transform.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(transform, 1, kOpenSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void PanelController::ClosePanel() {
    GetGameObject().SetActive(false);
    if (GameUIManager* ui = GameUIManager::Instance()) {
        ui->HideExitBG();
        ui->SetActivePanel(nullptr);
    }
}

void PanelController::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
}

} // namespace Clutchbound::Gameplay
