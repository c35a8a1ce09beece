/*
 * Places the element once, in Start, and only if both containers and its own rectangle exist; a
 * missing container is logged, a missing rectangle is passed over silently.
 */
#include "core/LocateBetween.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Brindlecap::BCHelpers::Component::UI {

void LocateBetween::Start() {
    _rectTransform = GetComponent<engine::RectTransform>();
    engine::RectTransform* upper = UpperContainer.Get();
    engine::RectTransform* lower = LowerContainer.Get();
    if (!upper || !lower) {
        engine::Log::Warning("One or more containers are not assigned.");
        return;
    }
    engine::RectTransform* self = _rectTransform.Get();
    if (!self)
        return;
    // Anchored heights are averaged as they stand, so 100 and -40 give 30.
    const float y = (upper->AnchoredPosition().y + lower->AnchoredPosition().y) / 2;
    self->SetAnchoredPosition({self->AnchoredPosition().x, y});
}

} // namespace Brindlecap::BCHelpers::Component::UI
