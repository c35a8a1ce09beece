#pragma once
// Attached to a state of a pooled object's animator: when the animator leaves
// that state, the object goes back to its pool delayFrame frames later (at
// once, inside the exit call, for delayFrame <= 0). The wait runs on the main
// camera's first script component, which stays active while the pooled
// object is disabled; with no main camera the object returns at once.
//     animator->AddBehaviour<AddToPoolOnExit>("Burst", 2);
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace Brindlecap::BCObjectPooler {

class AddToPoolOnExit : public engine::StateMachineBehaviour {
public:
    explicit AddToPoolOnExit(int delayFrame = 0) : delayFrame(delayFrame) {}
    int DelayFrame() const { return delayFrame; }

    void OnStateExit(engine::Animator& animator, const std::string& state) override;

private:
    static engine::Routine ReturnAfterFrames(engine::Ref<engine::GameObject> pooled, int delayFrame);

    int delayFrame;
};

} // namespace Brindlecap::BCObjectPooler
