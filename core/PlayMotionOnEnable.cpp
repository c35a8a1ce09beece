/*
 * Rewinds the referenced motion player before playing it, and does nothing when none is set.
 */
#include "core/PlayMotionOnEnable.h"

namespace Brindlecap::BCHelpers::Component::UI {

void PlayMotionOnEnable::OnEnable() {
    if (engine::UIMotionPlayer* player = _motionPlayer.Get()) {
        player->ResetToStart();
        player->Play();
    }
}

} // namespace Brindlecap::BCHelpers::Component::UI
