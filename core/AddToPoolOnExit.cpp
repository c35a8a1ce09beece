/*
 * Leaving the state starts a frame count on the main camera's object, or returns the pooled object
 * directly when nothing there can run it; both paths end in Return, which ignores a null object or
 * one without a PooledObject.
 */
#include "core/AddToPoolOnExit.h"

#include "core/PooledObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Brindlecap::BCObjectPooler {

namespace {

// The first component of the main camera's object that can run routines.
engine::Component* CameraHost() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return nullptr;
    // The result is also null when the camera's object has nothing but transforms and inactive or
    // disabled components.
    for (const auto& component : camera->GetGameObject().Components())
        if (!dynamic_cast<engine::Transform*>(component.get()) && component->IsActiveAndEnabled())
            return component.get();
    return nullptr;
}

void Return(engine::GameObject* pooled) {
    if (PooledObject* object = pooled ? pooled->GetComponent<PooledObject>() : nullptr)
        object->AddToPool();
}

} // namespace

void AddToPoolOnExit::OnStateExit(engine::Animator& animator, const std::string&) {
    engine::Ref<engine::GameObject> pooled(&animator.GetGameObject());
    if (engine::Component* host = CameraHost())
        host->StartRoutine(ReturnAfterFrames(pooled, delayFrame));
    else
        Return(pooled.Get());
}

engine::Routine AddToPoolOnExit::ReturnAfterFrames(engine::Ref<engine::GameObject> pooled, int delayFrame) {
    // A delayFrame of 2 awaits two frames; 0 or less skips the loop.
    for (int frame = 0; frame < delayFrame; ++frame)
        co_await engine::NextFrame{};
    Return(pooled.Get());
}

} // namespace Brindlecap::BCObjectPooler
