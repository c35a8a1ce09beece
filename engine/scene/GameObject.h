#pragma once
// A scene object: a name, an active flag, a transform and its components.
// Created through GameObject::Create (or a Template); owned by the engine;
// destroyed with Object destroy calls, deferred to the end of the frame.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active object under parent, or at the root of the active scene.
    // Under a parent whose destroy is running (an effect spawned from
    // OnDestroy), the object is born destroyed: it never wakes and goes with
    // the parent, with a warning.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }

    // The physics layer (0..31) the object's colliders are on; 0 is "Default".
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* c = owned.get();
        Attach(std::move(owned));
        return c;
    }

    template <typename T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying())
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying())
                out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same appended to out, which keeps its storage.
    template <typename T>
    void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Template;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    int _layer = 0;
    uint64_t _madeBy = 0;      // the Template::Id of the template that made it
    bool _tearingDown = false; // its destroy is running its OnDisable / OnDestroy calls
    bool _dead = false;        // destroyed; freed at the next compaction
};

} // namespace engine

#include "engine/scene/Transform.h"

namespace engine {
template <typename T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (Transform* child : _transform->Children())
        if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}
template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectComponentsInChildren(out, includeInactive);
    return out;
}

template <typename T>
void GameObject::CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying())
            out.push_back(t);
    for (Transform* child : _transform->Children())
        child->GetGameObject().CollectComponentsInChildren(out, includeInactive);
}
template <typename T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>())
            return c;
    return nullptr;
}
} // namespace engine
