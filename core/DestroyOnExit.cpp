/*
 * Leaving the state passes the animator's whole object, not just the animator, to Destroy,
 * whatever the state's name.
 */
#include "core/DestroyOnExit.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Brindlecap::BCHelpers::AnimationBehaviours {

void DestroyOnExit::OnStateExit(engine::Animator& animator, const std::string&) {
    engine::Destroy(&animator.GetGameObject());
}

} // namespace Brindlecap::BCHelpers::AnimationBehaviours
