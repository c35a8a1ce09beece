#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || dynamic_cast<Transform*>(this))
        return;
    _enabled = enabled;
    Engine::Current().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _live;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_live) {
        Log::Warning("Frame routine couldn't be started because the game object '" + _gameObject->Name() +
                     "' is inactive or its component is disabled.");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle.Reset();
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

} // namespace engine
