/*
 * Builds scene objects, attaches their components and turns changes of the active flag into engine
 * calls. Create hands ownership to the current engine first, then attaches the transform, and
 * links the parent last; the other methods rely on that transform being set.
 */
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_scene = engine.ActiveScene();
    if (parent && (parent->GetGameObject()._tearingDown || parent->GetGameObject()._dead)) {
        Log::Warning("'" + go->_name + "' was created under '" + parent->GetGameObject().Name() +
                     "', which is being destroyed: it goes with its parent.");
        // Marked dead and retired before registration, so every Ref taken to it reads empty from
        // the start.
        go->_destroying = go->_tearingDown = go->_dead = true;
        go->Retire();
        parent = nullptr;
    }
    engine.Register(std::move(owned));
    auto transform = std::unique_ptr<Transform>(new Transform());
    // Set before Attach, which copies _transform into the component: the transform's own
    // _transform is therefore itself.
    go->_transform = transform.get();
    go->Attach(std::move(transform));
    if (parent)
        go->_transform->SetParent(parent, false);
    return go;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (!t->GetGameObject()._activeSelf || t->GetGameObject()._dead)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    // Compared before and after the flag changes: under an inactive parent both are false, so only
    // the flag changes and the engine is not called.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    bool now = ActiveInHierarchy();
    // An object waiting to be recycled still activates and deactivates.
    if (was == now || (_destroying && !_recycling))
        return;
    if (now)
        Engine::Current().Activate(*this);
    else
        Engine::Current().Deactivate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner, transform and name are in place before ComponentAdded, which may lead to game code
    // running.
    c._gameObject = this;
    c._transform = _transform;
    c.SetName(_name);
    _components.push_back(std::move(component));
    Engine::Current().ComponentAdded(c);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform->Children())
        child->GetGameObject().SetSceneRecursive(scene);
}

} // namespace engine
