#pragma once
// Destroys its object duration seconds of game time after the object
// starts, whether or not the object is still active by then.
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers::Component {

class DestroyAfterSeconds : public engine::Component {
public:
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float duration = 0;
    int _hook = 0; // the engine hook that watches the clock
};

} // namespace Brindlecap::BCHelpers::Component
