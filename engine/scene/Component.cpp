/*
 * Passes a component's enable switch and routine requests to the current Engine, which makes the
 * lifecycle calls. Liveness is only read here: the engine sets _live on enabling and clears it on
 * disabling.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || dynamic_cast<Transform*>(this))
        return;
    // Stored before the engine is told, because ComponentEnabledChanged reads it to choose between
    // waking and disabling.
    _enabled = enabled;
    Engine::Current().ComponentEnabledChanged(*this);
}

std::string Component::Describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer frees it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string type = status == 0 && demangled ? demangled.get() : mangled;
    // The class name alone: namespaces and enclosing scopes make the line long.
    if (auto colon = type.rfind("::"); colon != std::string::npos)
        type.erase(0, colon + 2);
    return type + " on '" + (_gameObject ? _gameObject->Name() : std::string("?")) + "'";
}

bool Component::IsActiveAndEnabled() const {
    return _live;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // _live is set before OnEnable and cleared before OnDisable, so OnEnable can start routines
    // and OnDisable can't.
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
    // Disabling makes this same call just before OnDisable.
    Engine::Current().Routines().StopAll(this);
}

} // namespace engine
