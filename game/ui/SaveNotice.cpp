#include "game/ui/SaveNotice.h"

#include "data/LocalDataManager.h"
#include "engine/scene/GameObject.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

void SaveNotice::Start() {
    Show("");
}

void SaveNotice::Update() {
    const LocalDataManager* manager = LocalDataManager::Instance();
    Show(manager ? manager->SaveProblem() : std::string());
}

void SaveNotice::Show(const std::string& notice) {
    engine::Text* text = _text.Get();
    if (!text)
        return;
    // Only a change touches the text: an unchanged screen is not redrawn.
    if (notice != _shown)
        text->SetText(notice);
    engine::GameObject* shown = _shownObject.Get() ? _shownObject.Get() : &text->GetGameObject();
    shown->SetActive(!notice.empty());
    _shown = notice;
}

} // namespace Clutchbound::Gameplay
