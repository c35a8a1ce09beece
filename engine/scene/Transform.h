#pragma once
// Placement in the scene: a parent, children, and a local position, rotation
// about z in degrees and scale. World values are composed through the parents.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Find(const std::string& childName) const;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        NoteMove();
    }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        NoteMove();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        NoteMove();
    }

    // Watching, for code that keeps copies of world placements (a spatial
    // index): every change to the local values or the parent of a watched
    // transform adds one to WatchedMoves(). Watch() watches the parents as
    // well, and a watched transform put under a new parent watches it, so a
    // copy taken when WatchedMoves() read some value is the transform's
    // world placement for as long as the count still reads so. A transform
    // stays watched for its life.
    void Watch();
    bool Watched() const { return _watched; }
    // Only ever grows, over every engine of the process.
    static std::uint64_t WatchedMoves() { return s_watchedMoves; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The world scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The local x axis in world space.
    Vector3 Right() const;
    Vector3 Up() const;
    void SetRight(Vector3 direction);

private:
    friend class GameObject;
    friend class Engine;
    Transform() = default;
    void NoteMove() {
        if (_watched)
            ++s_watchedMoves;
    }

    static inline std::uint64_t s_watchedMoves = 0;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    float _localRotation = 0;
    Vector3 _localScale = Vector3::One();
    bool _watched = false;
};

} // namespace engine
