#pragma once
// Base of every manager: one live instance of the concrete type T, reached
// through T::Instance(). Declare a manager as
//     class GameManager : public Singleton<GameManager> { ... };
// Persistent singletons (DontDestroy() true) keep the first instance and
// survive scene loads; scene singletons keep the last one created and die
// with their scene.
//
// A derived class that overrides Awake must call Singleton<T>::Awake() first;
// put the work of a new instance in OnAwake instead wherever possible.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Brindlecap::BCHelpers::Base {

template <typename T> class Singleton : public engine::Component {
public:
    // The live instance, or null. While none is stored, every call searches the
    // loaded scenes for an active T, so a manager is found even before its own
    // creation step ran.
    static T* Instance() {
        if (!_instance)
            _instance = engine::FindObjectOfType<T>();
        return _instance.Get();
    }

protected:
    // Whether the instance survives scene loads.
    virtual bool DontDestroy() const { return false; }

    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        if (!self)
            return;
        if (_instance && _instance.Get() != self) {
            if (DontDestroy()) {
                // The first persistent instance stays; the newcomer goes quietly.
                engine::Destroy(&GetGameObject());
                return;
            }
            engine::Destroy(&_instance->GetGameObject());
            _instance = self;
            OnAwake();
            return;
        }
        _instance = self;
        OnAwake();
        if (!DontDestroy())
            return;
        // The listener holds a weak reference: a persistent instance destroyed
        // later must not be called by the next scene load.
        engine::Ref<Singleton> weak(this);
        engine::SceneManager::SceneLoaded().Add([weak](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (Singleton* alive = weak.Get())
                alive->OnSceneChange(scene, mode);
        });
        if (GetTransform().Parent())
            GetTransform().SetParent(nullptr);
        engine::DontDestroyOnLoad(&GetGameObject());
    }

    // Runs once this object has become the instance.
    virtual void OnAwake() {}

    // Runs after every scene load while the instance is persistent.
    virtual void OnSceneChange() {}

private:
    void OnSceneChange(engine::Scene&, engine::LoadSceneMode) { OnSceneChange(); }

    static inline engine::Ref<T> _instance;
};

} // namespace Brindlecap::BCHelpers::Base
