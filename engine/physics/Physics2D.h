#pragma once
// 2D physics: bodies that push each other, box colliders on named layers and
// point / ray queries. Box2D does the work behind this header; one Box2D
// world belongs to each Engine, created on first use and stepped once per
// fixed step in the Physics phase.
//
// Sync rules:
// - Before each step and before each query, transforms moved by code move
//   their bodies and colliders (position, rotation and scale are read from
//   the objects), so a query always sees the scene as it is now.
// - After each step, a dynamic or kinematic body moves its object.
// - A collider belongs to the nearest enabled Rigidbody2D on its object or a
//   parent; a collider without one is static and is still found by queries.
// - A collider or body on an inactive object, or disabled, is out of the
//   world; destroying the object removes its Box2D bodies and fixtures.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <initializer_list>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;
class Rigidbody2D;
namespace detail {
class PhysicsWorld;
}

// Named physics layers 0..31. "Default" = 0 and "Tile" exist from the start.
class LayerMask {
public:
    static constexpr int kMaxLayers = 32;
    // Adds a layer at the first free index (or returns the index of an
    // existing one); -1 when all 32 are taken.
    static int Register(const std::string& name);
    // The index of a layer by name; -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // The name of a layer index; empty when unused.
    static std::string LayerToName(int layer);
    // The bit mask of the named layers; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string> names);
};

// Base of the collider components: a shape about Offset() in the object's
// local space, scaled and rotated with the object.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    // A trigger is found by queries but does not push bodies.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // Whether the world point lies inside the collider as its object is placed now.
    bool OverlapPoint(Vector2 world) const;
    // The body this collider moves with; null for a static collider.
    Rigidbody2D* AttachedRigidbody() const;

    // The collider's shape in world space: centre, half extents and rotation
    // in degrees; a round collider is the circle of radius halfExtents.x.
    struct WorldBox {
        Vector2 center;
        Vector2 halfExtents;
        float rotation = 0;
    };
    WorldBox GetWorldBox() const;

protected:
    Collider2D() = default;
    // The unscaled size of the shape about Offset().
    virtual Vector2 LocalSize() const = 0;
    virtual bool Round() const { return false; }
    // Asks the world to rebuild the shape at the next sync.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    Vector2 _offset;
    bool _isTrigger = false;

    // Owned by the world while enabled.
    b2Fixture* _fixture = nullptr;
    b2Body* _ownBody = nullptr; // static body of a collider without a Rigidbody2D
    Rigidbody2D* _attachedTo = nullptr;
    WorldBox _builtBox; // the geometry the fixture was built from
    bool _builtTrigger = false;
    bool _dirty = true;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

protected:
    Vector2 LocalSize() const override { return _size; }

private:
    Vector2 _size{1, 1};
};

// A circle: round bodies slide past each other where boxes would shove
// face to face. Scaled by the larger of the object's x and y scales.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    Vector2 LocalSize() const override { return {_radius * 2, _radius * 2}; }
    bool Round() const override { return true; }

private:
    float _radius = 0.5f;
};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A physics body moving its object. Mass 1 by default; the world's gravity
// is zero by default (the stage is a side view on which fighters walk along
// a line), so the gravity scale matters only once a gravity is set.
class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    // Mass of a dynamic body, independent of collider sizes; takes effect at once.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Linear damping: how fast a pushed body comes to rest.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // The body's position and rotation (degrees) as the physics sees it.
    Vector2 Position() const;
    float Rotation() const;
    // Moves the body to position during the next fixed step, sweeping
    // through the world so that it pushes what is in its way (and is pushed
    // by heavier bodies). Its own velocity is kept, and its drag does not
    // shorten the move. A later call before that step replaces the target.
    void MovePosition(Vector2 position);
    // Where the body is headed: the target of a MovePosition that no fixed
    // step has taken yet, else its position. A walker that steps on from
    // here each frame covers its whole walk even in frames without a fixed
    // step (frames faster than the physics).
    Vector2 PendingPosition() const;
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend class Collider2D;
    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _drag = 0;
    bool _freezeRotation = false;
    Vector2 _velocity; // kept while the body is out of the world

    b2Body* _body = nullptr;
    Vector2 _syncedPosition; // the placement last exchanged with the transform
    float _syncedRotation = 0;
    bool _hasMoveTarget = false;
    Vector2 _moveTarget;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);

    // The first collider containing point, in the order of OverlapPointAll.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // Every collider containing point, triggers included, sorted by
    // increasing world z (nearest the camera first), then by creation order.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // The same into results (emptied first), which keeps its capacity from
    // call to call: for per-frame queries such as the pointer's.
    static void OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask = AllLayers);
    // The first collider along the ray. A collider containing origin is hit
    // at distance 0; distance 0 is thus a point test at origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask = AllLayers);

    // Applies transform changes made by code to bodies and colliders now.
    static void SyncTransforms();
    // Bodies in this engine's world (a static collider counts as one); for tests.
    static int BodyCount();
};

} // namespace engine
