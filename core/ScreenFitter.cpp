/*
 * Fits the object once at start, then again on each world size event of the screen manager.
 */
#include "core/ScreenFitter.h"

namespace Brindlecap::BCScreenManager {

void ScreenFitter::Start() {
    // This comes before the manager check, so the object is fitted even when no manager exists.
    Apply(ScreenManager::WorldWidth(), ScreenManager::WorldHeight());
    ScreenManager* manager = ScreenManager::Instance();
    if (!manager)
        return;
    _screenManager = manager;
    engine::Ref<ScreenFitter> self(this);
    _listener = manager->OnScreenWorldSizeChange.Add([self](float width, float height) {
        if (ScreenFitter* fitter = self.Get())
            fitter->Apply(width, height);
    });
}

void ScreenFitter::OnDestroy() {
    if (ScreenManager* manager = _screenManager.Get())
        manager->OnScreenWorldSizeChange.Remove(_listener);
}

} // namespace Brindlecap::BCScreenManager
