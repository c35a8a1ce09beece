#pragma once
// Runs authored actions once, in order, when its object starts.
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers::Component {

class SceneObjectEvents : public engine::Component {
public:
    engine::Event<>& OnStart() { return onStart; }

protected:
    void Start() override { onStart.Invoke(); }

private:
    engine::Event<> onStart;
};

} // namespace Brindlecap::BCHelpers::Component
