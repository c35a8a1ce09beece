#include "engine/physics/Physics2D.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Below this a shape change is rounding from the transform round trip, not a
// real change; rebuilding the fixture would drop its contacts for nothing.
constexpr float kShapeEpsilon = 1e-4f;
// A collider scaled to zero would give Box2D a polygon without area, so Sync clamps half extents
// to this before it compares or builds them.
constexpr float kMinHalfExtent = 1e-4f;
// Box2D takes a body mass of zero or less as 1, so SetMass clamps small and negative values to
// this instead.
constexpr float kMinMass = 1e-4f;
// A ray of "infinite" length is clipped to this.
constexpr float kMaxRayLength = 1e5f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Turns v counterclockwise: (1, 0) by 90 degrees gives (0, 1). The early return hands back the
// exact input, without rounding from cos and sin.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Near(float a, float b) {
    return std::abs(a - b) <= kShapeEpsilon;
}
bool Near(Vector2 a, Vector2 b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}
bool Near(const Collider2D::WorldBox& a, const Collider2D::WorldBox& b) {
    return Near(a.center, b.center) && Near(a.halfExtents, b.halfExtents) && Near(a.rotation, b.rotation);
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Dynamic:
        return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        break;
    }
    return b2_staticBody;
}

// The range test comes before the shift, because shifting by a negative count or by 32 and more is
// undefined. Layer 1 tests bit value 2, so a mask of 3 accepts layers 0 and 1.
bool InMask(const Collider2D& c, int layerMask) {
    int layer = c.GetGameObject().Layer();
    return layer >= 0 && layer < LayerMask::kMaxLayers && (layerMask & (1 << layer)) != 0;
}

// Relies on Build storing the collider in the fixture's user data. Use it on fixtures only: the
// user data of a body holds a Rigidbody2D or a Collider2D, depending on who created the body.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// One table for the whole process, shared by every engine and built on first call. An empty string
// marks a free index.
std::array<std::string, LayerMask::kMaxLayers>& LayerNames() {
    static std::array<std::string, LayerMask::kMaxLayers> names = [] {
        std::array<std::string, LayerMask::kMaxLayers> n;
        n[0] = "Default";
        n[1] = "Tile";
        return n;
    }();
    return names;
}

} // namespace

// --- layers --------------------------------------------------------------------

int LayerMask::Register(const std::string& name) {
    // Registering a known name again returns its index, so callers need not check first and a name
    // does not take up a second slot.
    if (int existing = NameToLayer(name); existing >= 0)
        return existing;
    auto& names = LayerNames();
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = name;
            return i;
        }
    Log::Error("No free physics layer for '" + name + "'.");
    return -1;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Free slots hold empty strings, so without this test an empty name would match the first free
    // index.
    if (name.empty())
        return -1;
    auto& names = LayerNames();
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers)
        return {};
    return LayerNames()[static_cast<std::size_t>(layer)];
}

// With only the initial layers, {"Default", "Tile"} gives 1 | 2 = 3. If no name is known the mask
// is 0, which matches no collider.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& name : names)
        if (int layer = NameToLayer(name); layer >= 0)
            mask |= 1 << layer;
    return mask;
}

// --- the world -----------------------------------------------------------------

namespace detail {

// The Box2D world of one Engine; it goes when the engine goes, after the
// engine has disabled every component.
class PhysicsWorld {
public:
    // Bodies collide discretely, as a rigidbody does by default on the
    // platforms we follow: Box2D's time-of-impact pass, on by default, took
    // two thirds of a long game's frame once hundreds of fighters crowd
    // round the king, and nothing of ours moves far enough in a step to need it.
    PhysicsWorld() : _world(b2Vec2(0, 0)) { _world.SetContinuousPhysics(false); }
    ~PhysicsWorld() {
        std::erase_if(Registry(), [this](auto& e) { return e.second == this; });
    }

    // This engine's world, or null before its first use.
    static PhysicsWorld* Find() {
        // Teardown and read-only calls come through here rather than Get, so they neither need a
        // current engine nor create a world just to find it empty.
        if (!Engine::HasCurrent())
            return nullptr;
        Engine* engine = &Engine::Current();
        for (auto& [e, w] : Registry())
            if (e == engine)
                return w;
        return nullptr;
    }
    static PhysicsWorld& Get() {
        if (PhysicsWorld* w = Find())
            return *w;
        auto world = std::make_shared<PhysicsWorld>();
        PhysicsWorld* raw = world.get();
        Engine& engine = Engine::Current();
        Registry().emplace_back(&engine, raw);
        // The engine keeps the world alive through a listener of its own
        // SceneLoaded event: that lives exactly as long as the engine (past
        // the teardown of its objects) and, unlike a hook, is not copied
        // every frame, so the step below stays free of allocations.
        engine.SceneLoaded().Add([world](Scene&, LoadSceneMode) {});
        // The hook captures the raw pointer and owns nothing; the listener above holds the only
        // lasting shared reference.
        engine.AddHook(FramePhase::Physics, [raw] { raw->Step(Time::FixedDeltaTime()); });
        return *raw;
    }

    b2World& World() { return _world; }

    void Add(Rigidbody2D& rb) {
        Transform& t = rb.GetTransform();
        b2BodyDef def;
        def.type = ToB2(rb._type);
        // Recording the placement the body starts from keeps the next Sync from taking it for a
        // move made by code.
        rb._syncedPosition = t.Position();
        rb._syncedRotation = t.Rotation();
        def.position = ToB2(rb._syncedPosition);
        def.angle = rb._syncedRotation * kDegToRad;
        def.linearVelocity = ToB2(rb._velocity);
        def.linearDamping = rb._drag;
        def.gravityScale = rb._gravityScale;
        def.fixedRotation = rb._freezeRotation;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb._body = _world.CreateBody(&def);
        // The body has no shapes yet, so this sets the mass with the fallback inertia. Colliders
        // already in the world move over at the next sync, once AttachedRigidbody starts to return
        // this body, and the mass is applied again then.
        ApplyMass(rb);
        _bodies.push_back(&rb);
    }

    void Remove(Rigidbody2D& rb) {
        if (!rb._body)
            return;
        // Saved before the body is destroyed, so that a component enabled again goes on with the
        // velocity it had.
        rb._velocity = FromB2(rb._body->GetLinearVelocity());
        // Its colliders fall back to static bodies at the next sync.
        for (Collider2D* c : _colliders)
            if (c->_attachedTo == &rb)
                DropFixture(*c);
        // Must come after the loop above. Destroying a body also frees its fixtures, which would
        // leave the colliders with dangling pointers, and DropFixture still needs the live body to
        // reapply the mass.
        _world.DestroyBody(rb._body);
        rb._body = nullptr;
        rb._hasMoveTarget = false;
        std::erase(_bodies, &rb);
    }

    void Add(Collider2D& c) {
        _colliders.push_back(&c);
        // Forces a build even if the shape has not changed since the collider was last in the
        // world.
        c._dirty = true;
        Sync(c);
    }

    void Remove(Collider2D& c) {
        DropFixture(c);
        std::erase(_colliders, &c);
    }

    void SyncAll() {
        for (Rigidbody2D* rb : _bodies)
            Sync(*rb);
        for (Collider2D* c : _colliders)
            Sync(*c);
    }

    void Step(float dt) {
        if (dt <= 0)
            return;
        SyncAll();
        _moved.clear();
        for (Rigidbody2D* rb : _bodies) {
            if (!rb->_hasMoveTarget)
                continue;
            rb->_hasMoveTarget = false;
            b2Body* b = rb->_body;
            if (b->GetType() == b2_staticBody) {
                b->SetTransform(ToB2(rb->_moveTarget), b->GetAngle());
                continue;
            }
            // Sweep there within the step, so contacts push on the way; the
            // drag is off for the sweep, which would otherwise fall short of
            // the target (by a sixth at drag 10 and 50 steps a second).
            _moved.push_back({rb, b->GetLinearVelocity()});
            b->SetLinearVelocity(ToB2((rb->_moveTarget - FromB2(b->GetPosition())) / dt));
            b->SetLinearDamping(0);
            b->SetAwake(true);
        }
        _world.Step(dt, 8, 3);
        for (auto& [rb, velocity] : _moved) {
            rb->_body->SetLinearVelocity(velocity);
            rb->_body->SetLinearDamping(rb->_drag);
        }
        for (Rigidbody2D* rb : _bodies)
            WriteBack(*rb);
    }

    // Must run again whenever fixtures come or go or Box2D resets the mass data. Does nothing for
    // a body that is not dynamic.
    void ApplyMass(Rigidbody2D& rb) {
        b2Body* b = rb._body;
        if (!b || b->GetType() != b2_dynamicBody)
            return;
        // The mass is set, not derived from the shapes; the shapes only give
        // the centre of mass and the rotational inertia.
        float area = 0, inertia = 0;
        // Sums area-weighted centres: two unit boxes at x = 0 and x = 2 give area 2 and sum 2, so
        // the centre of mass is x = 1. Trigger shapes count as well.
        b2Vec2 centroid(0, 0);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData unit;
            f->GetShape()->ComputeMass(&unit, 1.0f); // mass = area at density 1
            area += unit.mass;
            centroid += unit.mass * unit.center;
            inertia += unit.I;
        }
        b2MassData data;
        data.mass = rb._mass;
        if (area > 0) {
            data.center = (1.0f / area) * centroid;
            // Dividing by area turns inertia at density 1 into inertia per unit of mass. A centred
            // 1 by 1 box has area 1 and inertia 1/6, so a mass of 2 gives 1/3. Both are taken
            // about the body origin, as SetMassData expects.
            data.I = rb._mass * inertia / area;
        } else {
            data.center.SetZero();
            data.I = rb._mass * 0.1f;
        }
        b->SetMassData(&data);
    }

private:
    using Entry = std::pair<Engine*, PhysicsWorld*>;
    static std::vector<Entry>& Registry() {
        static std::vector<Entry> registry;
        return registry;
    }

public:
    // Transform moved by code -> body follows.
    static void Sync(Rigidbody2D& rb) {
        Transform& t = rb.GetTransform();
        Vector2 p = t.Position();
        float r = t.Rotation();
        // An exact comparison works because WriteBack stores the values as read back from the
        // transform. Any difference is therefore a move by code or by a parent object.
        if (p == rb._syncedPosition && r == rb._syncedRotation)
            return;
        rb._syncedPosition = p;
        rb._syncedRotation = r;
        rb._body->SetTransform(ToB2(p), r * kDegToRad);
        // SetTransform does not wake a sleeping body, and a body that was moved may now touch
        // something.
        rb._body->SetAwake(true);
    }

private:
    // Body moved by physics -> transform follows.
    void WriteBack(Rigidbody2D& rb) {
        b2Body* b = rb._body;
        if (b->GetType() == b2_staticBody)
            return;
        Transform& t = rb.GetTransform();
        Vector2 p = FromB2(b->GetPosition());
        // Physics knows only x and y; z is kept because it orders query hits by depth.
        t.SetPosition({p.x, p.y, t.Position().z});
        if (!rb._freezeRotation)
            t.SetRotation(b->GetAngle() * kRadToDeg);
        // Keep what the transform made of it, so rounding through the parents
        // does not read as a move by code at the next sync.
        rb._syncedPosition = t.Position();
        rb._syncedRotation = t.Rotation();
    }

    // The collider's AttachedRigidbody(), asked for before every step. Its
    // walk up the parents casts every component it meets; the body it found
    // last, on the collider's own object and still in the world, is still the
    // answer when no component before it on that object is another body the
    // walk would stop at (the object's transform never is).
    static Rigidbody2D* Attachment(const Collider2D& c) {
        Rigidbody2D* cached = c._attachedTo;
        GameObject& go = c.GetGameObject();
        if (!cached || cached->IsDestroying() || &cached->GetGameObject() != &go)
            return c.AttachedRigidbody();
        const Component* transform = &go.GetTransform();
        for (const auto& component : go.Components()) {
            if (component.get() == cached)
                return cached;
            if (component.get() != transform)
                if (auto* other = dynamic_cast<const Rigidbody2D*>(component.get());
                    other && !other->IsDestroying())
                    return c.AttachedRigidbody();
        }
        return c.AttachedRigidbody();
    }

    void Sync(Collider2D& c) {
        Rigidbody2D* rb = Attachment(c);
        Collider2D::WorldBox box = c.GetWorldBox();
        box.halfExtents = {std::max(box.halfExtents.x, kMinHalfExtent),
                           std::max(box.halfExtents.y, kMinHalfExtent)};
        if (rb) {
            // The shape in the body's frame.
            Transform& bt = rb->GetTransform();
            float bodyRotation = bt.Rotation();
            Collider2D::WorldBox local{Rotate(box.center - Vector2(bt.Position()), -bodyRotation),
                                       box.halfExtents, box.rotation - bodyRotation};
            bool same = c._fixture && c._attachedTo == rb && !c._dirty && c._builtTrigger == c._isTrigger &&
                        Near(local, c._builtBox);
            if (same)
                return;
            DropFixture(c);
            Build(c, rb->_body, local);
            c._attachedTo = rb;
            ApplyMass(*rb);
            return;
        }
        // Static: the collider's own body sits at the box centre.
        bool sameShape = c._fixture && c._ownBody && !c._dirty && c._builtTrigger == c._isTrigger &&
                         Near(box.halfExtents, c._builtBox.halfExtents);
        if (!sameShape) {
            DropFixture(c);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            c._ownBody = _world.CreateBody(&def);
            Build(c, c._ownBody, {{0, 0}, box.halfExtents, 0});
        }
        if (!sameShape || box.center != c._builtBox.center || box.rotation != c._builtBox.rotation) {
            c._ownBody->SetTransform(ToB2(box.center), box.rotation * kDegToRad);
            c._builtBox.center = box.center;
            c._builtBox.rotation = box.rotation;
        }
    }

    void Build(Collider2D& c, b2Body* body, const Collider2D::WorldBox& shapeBox) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (c.Round()) {
            circle.m_p = ToB2(shapeBox.center);
            // GetWorldBox gives round colliders two equal half extents, so x serves as the radius.
            circle.m_radius = shapeBox.halfExtents.x;
            def.shape = &circle;
        } else {
            box.SetAsBox(shapeBox.halfExtents.x, shapeBox.halfExtents.y, ToB2(shapeBox.center),
                         shapeBox.rotation * kDegToRad);
            def.shape = &box;
        }
        def.density = 0; // masses are set per body
        def.friction = 0.0f;
        def.isSensor = c._isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c._fixture = body->CreateFixture(&def);
        c._builtBox = shapeBox;
        c._builtTrigger = c._isTrigger;
        c._dirty = false;
    }

    // Leaves the collider without a shape but still listed in the world, so the next sync builds a
    // new one. Harmless when there is nothing to drop.
    void DropFixture(Collider2D& c) {
        if (c._ownBody) {
            _world.DestroyBody(c._ownBody); // takes its fixture with it
        } else if (c._fixture) {
            b2Body* body = c._fixture->GetBody();
            body->DestroyFixture(c._fixture);
            // The remaining shapes give a different centre and inertia. This needs _attachedTo, so
            // the pointers are cleared last.
            if (c._attachedTo)
                ApplyMass(*c._attachedTo);
        }
        c._ownBody = nullptr;
        c._fixture = nullptr;
        c._attachedTo = nullptr;
    }

    b2World _world;
    std::vector<Rigidbody2D*> _bodies;   // in the order they entered the world
    std::vector<Collider2D*> _colliders; // likewise
    std::vector<std::pair<Rigidbody2D*, b2Vec2>> _moved;
};

} // namespace detail

using detail::PhysicsWorld;

// --- colliders -----------------------------------------------------------------

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still in the world, whose fixture would otherwise keep a
    // pointer to freed memory.
    if (_fixture || _ownBody)
        if (PhysicsWorld* w = PhysicsWorld::Find())
            w->Remove(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    ShapeChanged();
}

// Only sets a flag, so several changes between two syncs cost a single rebuild.
void Collider2D::ShapeChanged() {
    _dirty = true;
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find())
        w->Remove(*this);
}

Collider2D::WorldBox Collider2D::GetWorldBox() const {
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    Vector2 size = LocalSize();
    WorldBox box;
    box.center = t.TransformPoint({_offset.x, _offset.y, 0});
    // Mirrored objects have a negative scale, and abs keeps the extents positive: size (2, 1) at
    // scale (-3, 2) gives (3, 1).
    box.halfExtents = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    if (Round()) {
        float r = std::max(box.halfExtents.x, box.halfExtents.y);
        box.halfExtents = {r, r};
    }
    box.rotation = t.Rotation();
    return box;
}

// Works from the transform alone, without the Box2D world, so it needs no sync. The point is
// turned into the box's own frame and compared with the half extents; the edge counts as inside.
bool Collider2D::OverlapPoint(Vector2 world) const {
    if (!IsActiveAndEnabled())
        return false;
    WorldBox box = GetWorldBox();
    if (Round())
        return Vector2::Distance(world, box.center) <= box.halfExtents.x;
    Vector2 local = Rotate(world - box.center, -box.rotation);
    return std::abs(local.x) <= box.halfExtents.x && std::abs(local.y) <= box.halfExtents.y;
}

// Starts at the collider's own object and walks up. A disabled body has no _body and is passed
// over, so the collider goes to the next enabled one above it.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody2D>(); rb && rb->_body) // in the world
            return rb;
    return nullptr;
}

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

// --- bodies --------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
    if (_body)
        if (PhysicsWorld* w = PhysicsWorld::Find())
            w->Remove(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find())
        w->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _type = type;
    if (_body) {
        _body->SetType(ToB2(type));
        // Changing the type makes Box2D recompute the mass from the fixtures, whose density is 0,
        // so the set mass has to be applied again.
        PhysicsWorld::Get().ApplyMass(*this);
    }
}

void Rigidbody2D::SetMass(float mass) {
    _mass = std::max(mass, kMinMass);
    if (_body)
        PhysicsWorld::Get().ApplyMass(*this);
}

// Like the other setters, keeps the value in the component as well, so Add can restore it when the
// body enters the world again.
void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body)
        _body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    if (_body)
        _body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) {
        _body->SetFixedRotation(freeze); // resets the mass data
        PhysicsWorld::Get().ApplyMass(*this);
    }
}

// Reading the placement first takes in what code did to the transform.
Vector2 Rigidbody2D::Position() const {
    if (!_body)
        return GetTransform().Position();
    // Brings only this body up to date, not its colliders. The cast is needed because Sync updates
    // the remembered placement.
    PhysicsWorld::Sync(const_cast<Rigidbody2D&>(*this));
    return FromB2(_body->GetPosition());
}

float Rigidbody2D::Rotation() const {
    if (!_body)
        return GetTransform().Rotation();
    PhysicsWorld::Sync(const_cast<Rigidbody2D&>(*this));
    return _body->GetAngle() * kRadToDeg;
}

// Only stores the target; Step carries it out and clears it. A second call before the step
// replaces the first, and a call while the body is out of the world has no effect.
void Rigidbody2D::MovePosition(Vector2 position) {
    _moveTarget = position;
    _hasMoveTarget = _body != nullptr;
}

Vector2 Rigidbody2D::PendingPosition() const {
    return _hasMoveTarget ? _moveTarget : Position();
}

Vector2 Rigidbody2D::Velocity() const {
    // In the world Box2D holds the current value; _velocity is brought up to date when the body
    // leaves.
    return _body ? FromB2(_body->GetLinearVelocity()) : _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    if (_body) {
        _body->SetLinearVelocity(ToB2(velocity));
        _body->SetAwake(true);
    }
}

// --- queries -------------------------------------------------------------------

GameObject* RaycastHit2D::GetGameObject() const {
    return collider ? &collider->GetGameObject() : nullptr;
}
Transform* RaycastHit2D::GetTransform() const {
    return collider ? &collider->GetTransform() : nullptr;
}

Vector2 Physics2D::Gravity() {
    PhysicsWorld* w = PhysicsWorld::Find();
    // Without a world the answer is zero, the gravity a new world starts with.
    return w ? FromB2(w->World().GetGravity()) : Vector2{};
}

void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsWorld::Get().World().SetGravity(ToB2(gravity));
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Find())
        w->SyncAll();
}

int Physics2D::BodyCount() {
    PhysicsWorld* w = PhysicsWorld::Find();
    // A Rigidbody2D counts once however many colliders it carries.
    return w ? w->World().GetBodyCount() : 0;
}

namespace {

// Calls visit for every collider on the mask that contains point.
template <typename Visit> void QueryPoint(Vector2 point, int layerMask, Visit visit) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w)
        return;
    // Syncing here lets a query see transforms changed since the last step.
    w->SyncAll();
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        int mask;
        Visit* visit;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            // Box2D's tree stores enlarged bounds, so a reported fixture may not contain the point
            // and the exact test is needed. Returning true below keeps the search going.
            if (InMask(*c, mask) && f->TestPoint(p))
                (*visit)(c);
            return true;
        }
    } query;
    query.p = ToB2(point);
    query.mask = layerMask;
    query.visit = &visit;
    b2AABB box;
    box.lowerBound = query.p;
    box.upperBound = query.p;
    w->World().QueryAABB(&query, box);
}

// Nearest the camera first (lowest z), then in creation order.
bool Nearer(const Collider2D* a, const Collider2D* b) {
    float za = a->GetTransform().Position().z, zb = b->GetTransform().Position().z;
    // Instance ids break ties, so overlapping colliders at equal z come out in a fixed order,
    // whatever order the tree reports them in.
    return za != zb ? za < zb : a->InstanceId() < b->InstanceId();
}

} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> hits;
    OverlapPointAll(point, hits, layerMask);
    return hits;
}

void Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask) {
    results.clear();
    QueryPoint(point, layerMask, [&](Collider2D* c) { results.push_back(c); });
    std::sort(results.begin(), results.end(), Nearer);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* best = nullptr;
    // Keeps the best hit in one pass with the ordering OverlapPointAll sorts by, so both agree on
    // the first hit and no list is allocated.
    QueryPoint(point, layerMask, [&](Collider2D* c) {
        if (!best || Nearer(c, best))
            best = c;
    });
    return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    float length = direction.Magnitude();
    Vector2 dir = length > 0 ? direction / length : Vector2{};
    // Box2D's ray cast ignores a shape that contains the start point, so that case is handled
    // first. This query also syncs the world for the cast below. Distance and fraction stay 0, and
    // the normal faces back along the ray.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    PhysicsWorld* w = PhysicsWorld::Find();
    // Written as a negated comparison so that a NaN distance also ends here. A zero direction has
    // no ray to follow and leaves only the point test above.
    if (!w || length == 0 || !(distance > 0))
        return hit;
    distance = std::min(distance, kMaxRayLength);
    struct Cast final : b2RayCastCallback {
        int mask;
        RaycastHit2D* hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(*c, mask))
                return -1; // pass through
            hit->collider = c;
            hit->point = FromB2(point);
            hit->normal = FromB2(normal);
            hit->fraction = fraction;
            // Clips the ray to this hit, so later reports can only be nearer and the last one
            // stored is the nearest. Box2D does not report fixtures in order of distance.
            return fraction; // keep looking for a nearer one
        }
    } cast;
    cast.mask = layerMask;
    cast.hit = &hit;
    Vector2 end = origin + dir * distance;
    w->World().RayCast(&cast, ToB2(origin), ToB2(end));
    // The fraction refers to the clipped length: 0.25 of a ray of 20 is a distance of 5.
    if (hit)
        hit.distance = hit.fraction * distance;
    return hit;
}

} // namespace engine
