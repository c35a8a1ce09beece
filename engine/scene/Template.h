#pragma once
// A template (prefab): a named factory that builds a configured object with
// its components and children. Instantiate builds the copy in one creation
// batch, so every component's Awake sees the whole copy, as with a prefab.
#include "engine/base/Vector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Template {
public:
    using Build = std::function<void(GameObject&)>;

    Template() = default;
    Template(std::string name, Build build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    bool Empty() const { return !_build; }

    // The template's own placement, applied to every copy.
    Template& WithPlacement(Vector3 position, float rotation = 0, Vector3 scale = Vector3::One()) {
        _position = position;
        _rotation = rotation;
        _scale = scale;
        return *this;
    }
    Vector3 Position() const { return _position; }

    // worldPositionStays = false keeps the template's placement as local values
    // under parent; true keeps it as the world placement.
    GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const {
        return Make(parent, worldPositionStays, std::nullopt, 0);
    }
    // Places the copy at a world position and rotation, under parent.
    GameObject* Instantiate(Vector3 worldPosition, float worldRotation, Transform* parent = nullptr) const {
        return Make(parent, true, worldPosition, worldRotation);
    }
    template <typename T> T* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const {
        GameObject* go = Instantiate(parent, worldPositionStays);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <typename T>
    T* Instantiate(Vector3 worldPosition, float worldRotation, Transform* parent = nullptr) const {
        GameObject* go = Instantiate(worldPosition, worldRotation, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    GameObject* Make(Transform* parent, bool worldStays, std::optional<Vector3> at, float rot) const {
        if (!_build)
            return nullptr;
        CreationBatch batch;
        GameObject* go = GameObject::Create(_name, parent);
        Transform& t = go->GetTransform();
        t.SetLocalScale(_scale);
        if (at) {
            t.SetPosition(*at);
            t.SetRotation(rot);
        } else if (worldStays) {
            t.SetPosition(_position);
            t.SetRotation(_rotation);
        } else {
            t.SetLocalPosition(_position);
            t.SetLocalRotation(_rotation);
        }
        _build(*go);
        return go;
    }

    std::string _name;
    Build _build;
    Vector3 _position;
    float _rotation = 0;
    Vector3 _scale = Vector3::One();
};

} // namespace engine
