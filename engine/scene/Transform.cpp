/*
 * Composes placements up the parent chain and converts world values back into local ones. Only
 * local values are stored, so a world read walks to the root and nothing cached goes stale when a
 * parent moves. Reparenting uses both directions: it reads the world placement under the old
 * parent, relinks, then solves for local values under the new one, and last tells the engine if
 * the active state changed.
 */
#include "engine/scene/Transform.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Turns v about z, x towards y: (1, 0) by 90 degrees gives (0, 1). z passes through.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

int Transform::SiblingIndex() const {
    if (!_parent)
        return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The index counts places after the removal: with A, B, C, moving A to 1 gives B, A, C, and
    // anything above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this, so a transform counts as its own child; SetParent relies on that to
    // refuse itself as well as its descendants, which would close a loop.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : _children)
        if (c->GetGameObject().Name() == childName)
            return c;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || (parent && parent->IsChildOf(this)))
        return;
    GameObject& self = GetGameObject();
    if (parent && (parent->GetGameObject()._tearingDown || parent->GetGameObject()._dead)) {
        Log::Warning("'" + self.Name() + "' can't be put under '" + parent->GetGameObject().Name() +
                     "', which is being destroyed; it stays where it was.");
        return;
    }
    // Read before relinking, since all four depend on the old parent chain.
    bool wasActive = self.ActiveInHierarchy();
    Vector3 worldPos = Position();
    float worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    NoteMove();
    if (_watched && parent)
        parent->Watch();
    if (parent) {
        parent->_children.push_back(this);
        self.SetSceneRecursive(parent->GetGameObject().GetScene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 3 under a parent scaled 2 becomes local 1.5; under a zero scale no local
        // value could restore it, so the world figure is kept.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    bool nowActive = self.ActiveInHierarchy();
    if (wasActive != nowActive && !self.IsDestroying()) {
        if (nowActive)
            Engine::Current().Activate(self);
        else
            Engine::Current().Deactivate(self);
    }
}

Vector3 Transform::Position() const {
    if (!_parent)
        return _localPosition;
    return _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    NoteMove();
}

float Transform::Rotation() const {
    return _parent ? _parent->Rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    _localRotation = _parent ? worldDegrees - _parent->Rotation() : worldDegrees;
    NoteMove();
}

void Transform::Watch() {
    // Parents of a watched transform are watched already.
    for (Transform* t = this; t && !t->_watched; t = t->_parent)
        t->_watched = true;
}

Vector3 Transform::LossyScale() const {
    if (!_parent)
        return _localScale;
    return Vector3::Scale(_parent->LossyScale(), _localScale);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Rotate(Vector3::Scale(local, _localScale), _localRotation) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the parents first, then this level's translation, rotation and scale. With position
    // (10, 0), rotation 90 and scale 2, world (10, 4) becomes (0, 4), then (4, 0), then (2, 0).
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = Rotate(p - _localPosition, -_localRotation);
    // A zero scale flattens its axis, so no original coordinate can be recovered and 0 stands in.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

Vector3 Transform::Right() const {
    return Rotate({1, 0, 0}, Rotation());
}
Vector3 Transform::Up() const {
    return Rotate({0, 1, 0}, Rotation());
}

void Transform::SetRight(Vector3 direction) {
    // A zero direction has no angle, so the rotation stays; otherwise length is irrelevant.
    if (direction.x == 0 && direction.y == 0)
        return;
    SetRotation(std::atan2(direction.y, direction.x) / kDegToRad);
}

} // namespace engine
