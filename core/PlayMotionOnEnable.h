#pragma once
// Restarts a UI motion from its start each time its object is enabled (a
// panel that slides in every time it opens).
#include "engine/scene/Component.h"
#include "engine/ui/UIMotionPlayer.h"

namespace Brindlecap::BCHelpers::Component::UI {

class PlayMotionOnEnable : public engine::Component {
public:
    engine::UIMotionPlayer* MotionPlayer() const { return _motionPlayer.Get(); }
    void SetMotionPlayer(engine::UIMotionPlayer* player) { _motionPlayer = player; }

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::UIMotionPlayer> _motionPlayer;
};

} // namespace Brindlecap::BCHelpers::Component::UI
