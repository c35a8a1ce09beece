#pragma once
// Sits beside a pooled component: each time its object is enabled (as when
// the pool hands it out), it returns the object to its pool after duration
// seconds of game time.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCObjectPooler {

class AddToPoolAfterSeconds : public engine::Component {
public:
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }

protected:
    void OnEnable() override;

private:
    engine::Routine ReturnAfterDuration();

    float duration = 0;
};

} // namespace Brindlecap::BCObjectPooler
