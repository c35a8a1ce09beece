#pragma once
// On a state of an animator: leaving the state destroys the animator's
// object (a one-shot effect that ends with its animation).
#include "engine/render/Animator.h"

namespace Brindlecap::BCHelpers::AnimationBehaviours {

class DestroyOnExit : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const std::string& state) override;
};

} // namespace Brindlecap::BCHelpers::AnimationBehaviours
