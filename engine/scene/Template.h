#pragma once
// A template (prefab): a named factory that builds a configured object with
// its components and children. Instantiate builds the copy in one creation
// batch, so every component's Awake sees the whole copy, as with a prefab.
#include "engine/base/Vector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Template {
public:
    using Build = std::function<void(GameObject&)>;

    Template() = default;
    Template(std::string name, Build build)
        : _name(std::move(name)), _build(std::move(build)), _id(NextId()) {}

    const std::string& Name() const { return _name; }
    bool Empty() const { return !_build; }
    // The same for every copy of this template (0 for an empty one): a pool
    // hands a kept object only to the template that made it.
    uint64_t Id() const { return _id; }
    // The template that made go (0 for an object made otherwise).
    static uint64_t IdOf(const GameObject& go) { return go._madeBy; }

    // The template's own placement, applied to every copy.
    Template& WithPlacement(Vector3 position, float rotation = 0, Vector3 scale = Vector3::One()) {
        _position = position;
        _rotation = rotation;
        _scale = scale;
        return *this;
    }
    Vector3 Position() const { return _position; }

    // Gives a kept copy, already under its new parent, the name and the
    // placement that Instantiate(parent) gives a new one, or with a world
    // position the one Instantiate(worldPosition, worldRotation, parent) gives.
    void PlaceAgain(GameObject& copy, std::optional<Vector3> worldPosition = std::nullopt,
                    float worldRotation = 0) const {
        copy.AssignName(_name);
        Place(copy.GetTransform(), false, worldPosition, worldRotation);
    }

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
        go->_madeBy = _id;
        Place(go->GetTransform(), worldStays, at, rot);
        _build(*go);
        return go;
    }
    void Place(Transform& t, bool worldStays, std::optional<Vector3> at, float rot) const {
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
    }
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }

    std::string _name;
    Build _build;
    uint64_t _id = 0;
    Vector3 _position;
    float _rotation = 0;
    Vector3 _scale = Vector3::One();
};

} // namespace engine
