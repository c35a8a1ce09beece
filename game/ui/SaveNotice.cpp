#include "game/ui/SaveNotice.h"

#include "data/LocalDataManager.h"
#include "engine/content/Paths.h"
#include "engine/scene/GameObject.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

void SaveNotice::Start() {
    Show("");
}

void SaveNotice::Update() {
    // A failing save comes first; else, on a machine without a home folder,
    // where the progress is kept.
    const LocalDataManager* manager = LocalDataManager::Instance();
    static const std::string none;
    const std::string& problem = manager ? manager->SaveProblem() : none;
    Show(problem.empty() ? engine::Paths::FallbackNote() : problem);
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
