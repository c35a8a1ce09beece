#include "core/DestroyAfterSeconds.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Brindlecap::BCHelpers::Component {

void DestroyAfterSeconds::Start() {
    if (duration <= 0) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // Watched from an engine hook rather than a routine of this component,
    // which would stop if the object were deactivated meanwhile.
    const float due = engine::Time::GameTime() + duration;
    engine::Ref<engine::GameObject> target(&GetGameObject());
    engine::Engine& owner = engine::Engine::Current();
    _hook = owner.AddHook(engine::FramePhase::Tweens, [target, due, &owner, this]() mutable {
        if (!target || engine::Time::GameTime() < due)
            return;
        engine::Destroy(target.Get());
        owner.RemoveHook(_hook);
        _hook = 0;
        target.Reset();
    });
}

void DestroyAfterSeconds::OnDestroy() {
    if (_hook != 0 && engine::Engine::HasCurrent())
        engine::Engine::Current().RemoveHook(_hook);
    _hook = 0;
}

} // namespace Brindlecap::BCHelpers::Component
