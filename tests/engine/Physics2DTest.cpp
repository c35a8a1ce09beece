/*
 * Checks how bodies collide, how mass and transforms stay in step with the simulation, and what
 * point and ray queries find. The first tests build circles with RoundBody, advance a
 * HeadlessRunner and compare positions or velocities. The query tests share a fixture with two
 * identical boxes on different layers, so a wrong layer mask shows up as the wrong collider.
 * Physics2D is reached through static calls, so a runner must exist before bodies are made or
 * queries asked. Transform edits reach queries at once, while Destroy takes effect in the next
 * step.
 */
#include "engine/physics/Physics2D.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Walks its body towards a point every frame, as a fighter does.
struct Walker : Component {
    Vector2 target;
    float speed = 2;
    // Must be set before the first frame, since Update uses it unchecked.
    Rigidbody2D* rb = nullptr;
    void Update() override {
        Vector2 p = rb->Position();
        Vector2 d = target - p;
        float step = speed * Time::DeltaTime();
        float len = d.Magnitude();
        // Within one step of the target it lands exactly on it. That branch also covers a length
        // of 0, which would otherwise divide by zero.
        rb->MovePosition(len <= step ? target : p + d * (step / len));
    }
};

Rigidbody2D* RoundBody(const char* name, Vector2 at, float mass) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    // Without spin, an off-centre contact can only shift the bodies, which keeps the push
    // measurements simple.
    rb->SetFreezeRotation(true);
    go->AddComponent<CircleCollider2D>();
    return rb;
}

// --- pushing between bodies ------------------------------------------------------

struct Push {
    float standerMoved = 0;   // how far the standing body was shoved
    float walkerSidestep = 0; // how far the walker was pushed off its line
    // Starts far above any distance in the test, so the first frame replaces it.
    float closest = 1e9f;     // nearest approach of the two centres
};

// A walker passes a standing body, grazing it 0.3 off centre.
Push WalkPast(float walkerMass, float standerMass) {
    HeadlessRunner run{1};
    Rigidbody2D* stander = RoundBody("stander", {0, 0}, standerMass);
    // Strong drag stops the stander soon after contact, so the distance measured is the shove and
    // not a long glide.
    stander->SetDrag(10);
    Rigidbody2D* body = RoundBody("walker", {-3, 0.3f}, walkerMass);
    auto* walker = body->GetGameObject().AddComponent<Walker>();
    walker->rb = body;
    // Six units at 2 units/s take 3 s; the 240 frames below last 4 s, which leaves time for the
    // delay of the collision.
    walker->target = {3, 0.3f};
    Push r;
    for (int i = 0; i < 240; ++i) {
        run.Step();
        // Peaks are kept frame by frame because the walker steers back towards its target, so its
        // final position would hide the sidestep.
        r.standerMoved = std::max(r.standerMoved, Vector2::Distance(stander->Position(), {0, 0}));
        r.walkerSidestep = std::max(r.walkerSidestep, std::abs(body->Position().y - 0.3f));
        r.closest = std::min(r.closest, Vector2::Distance(stander->Position(), body->Position()));
    }
    return r;
}

TEST(Physics2DPush, LightWalkerIsPushedAsideByAHeavyStanderAndShovesItLess) {
    Push light = WalkPast(1, 3);
    Push heavy = WalkPast(3, 1);
    // They collide rather than pass through each other (radii 0.5 + 0.5).
    EXPECT_GT(light.closest, 0.95f);
    // The walker's line runs 0.3 from the stander's centre, so passing through would give about
    // 0.3. Touching circles are 1 apart, and 0.05 is allowed for overlap.
    EXPECT_GT(heavy.closest, 0.95f);
    EXPECT_GT(light.walkerSidestep, 0.1f);
    EXPECT_GT(light.walkerSidestep, 3 * heavy.walkerSidestep);
    EXPECT_LT(light.standerMoved, 0.8f * heavy.standerMoved);
}

// A body of mass 1 at 2 units/s runs head on into a resting body of mass 1;
// the pusher's mass is set at run time in different ways. With no bounce
// both end at 2m / (m + 1).
struct MassCase {
    const char* name;
    std::function<void(Rigidbody2D&, CircleCollider2D&)> change;
    // The shared speed after impact: mass 1 gives 2 / 2 = 1 and mass 3 gives 6 / 4 = 1.5.
    float expected;
};

TEST(Physics2DMass, MassChangedAtRunTimeDecidesTheShare) {
    const MassCase cases[] = {
        {"unchanged", [](Rigidbody2D&, CircleCollider2D&) {}, 1.0f},
        {"set to 3", [](Rigidbody2D& rb, CircleCollider2D&) { rb.SetMass(3); }, 1.5f},
        {"set to 3, then collider resized",
         [](Rigidbody2D& rb, CircleCollider2D& c) {
             rb.SetMass(3);
             // Box2D can work out a body's mass from its shapes, so replacing the shape must not
             // undo the mass set by hand.
             c.SetRadius(0.4f);
         },
         1.5f},
        {"set to 3, then rotation unfrozen",
         [](Rigidbody2D& rb, CircleCollider2D&) {
             rb.SetMass(3);
             // Changing fixed rotation makes Box2D recompute the mass data too, so this is a
             // second way the set mass could be lost.
             rb.SetFreezeRotation(false);
         },
         1.5f},
        {"set to 3, then back to 1",
         [](Rigidbody2D& rb, CircleCollider2D&) {
             rb.SetMass(3);
             rb.SetMass(1);
         },
         1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunner run{1};
        Rigidbody2D* pusher = RoundBody("pusher", {-2, 0}, 1);
        Rigidbody2D* target = RoundBody("target", {0, 0}, 1);
        // Stepping first means the change acts on live bodies and not on values read at creation.
        run.Frames(3); // both bodies are in the world and have stepped
        c.change(*pusher, *pusher->GetGameObject().GetComponent<CircleCollider2D>());
        // The expected speed also identifies the mass: 1 goes with mass 1, and 1.5 with mass 3.
        EXPECT_FLOAT_EQ(pusher->Mass(), c.expected == 1.0f ? 1.0f : 3.0f);
        pusher->SetVelocity({2, 0});
        // The gap is 1 unit, or 1.1 with the smaller radius, so contact comes after about half a
        // second and the speeds have settled by the end.
        run.Seconds(2);
        EXPECT_NEAR(target->Velocity().x, c.expected, 0.05f);
        EXPECT_NEAR(pusher->Velocity().x, c.expected, 0.05f);
    }
}

// --- transforms and bodies -----------------------------------------------------------

TEST(Physics2DSync, CodeMovesBodiesAndPhysicsMovesObjects) {
    HeadlessRunner run{1};
    Rigidbody2D* rb = RoundBody("body", {0, 0}, 1);
    Transform& t = rb->GetTransform();
    // The z of 2 has no counterpart in the 2D body; it is there to show that physics leaves it
    // alone when it writes x and y back.
    t.SetPosition({5, 1, 2});
    run.Step();
    EXPECT_NEAR(rb->Position().x, 5, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 1, 1e-5f);

    rb->SetVelocity({1, 0});
    run.Seconds(1);
    EXPECT_NEAR(t.Position().x, 6, 0.05f);
    EXPECT_FLOAT_EQ(t.Position().z, 2); // depth is the object's own

    // A collider on a child moves with the parent's body.
    GameObject* child = GameObject::Create("hand", &t);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    auto* hand = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(hand->AttachedRigidbody(), rb);
    // The body still moves at 1 unit/s, so the child is carried another unit. The point queried is
    // 1 from the parent's centre, outside its 0.5 circle, and can only hit the hand.
    run.Seconds(1);
    EXPECT_EQ(Physics2D::OverlapPoint({t.Position().x + 1, 1}), hand);
}

TEST(Physics2DSync, MovePositionOnAKinematicBodyArrivesInOneStep) {
    HeadlessRunner run{1, 0.02f};
    Rigidbody2D* rb = RoundBody("kinematic", {0, 0}, 1);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->MovePosition({0.5f, -0.25f});
    run.Step();
    EXPECT_NEAR(rb->GetTransform().Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->GetTransform().Position().y, -0.25f, 1e-4f);
    // Covering 0.5 in one 0.02 s step is a speed of 25 units/s. If that speed stayed on the body,
    // these five frames would carry it 2.5 units further.
    run.Frames(5);
    EXPECT_NEAR(rb->Position().x, 0.5f, 1e-4f); // it stops there
}

TEST(Physics2DWorld, EachEngineStartsWithAnEmptyWorld) {
    {
        // The inner scope ends this runner before the next one starts, so neither its body nor its
        // gravity may survive into the second world.
        HeadlessRunner run{1};
        RoundBody("a", {0, 0}, 1);
        Physics2D::SetGravity({0, -9.8f});
        EXPECT_EQ(Physics2D::BodyCount(), 1);
    }
    HeadlessRunner run{1};
    EXPECT_EQ(Physics2D::BodyCount(), 0);
    EXPECT_EQ(Physics2D::Gravity(), Vector2(0, 0));
}

TEST(Physics2DWorld, GravityPullsByGravityScale) {
    HeadlessRunner run{1};
    Physics2D::SetGravity({0, -10});
    Rigidbody2D* falling = RoundBody("falling", {0, 0}, 1);
    // Placed 5 units away so that the two bodies cannot touch.
    Rigidbody2D* floating = RoundBody("floating", {5, 0}, 1);
    floating->SetGravityScale(0);
    run.Seconds(1);
    EXPECT_NEAR(falling->Velocity().y, -10, 0.5f);
    EXPECT_FLOAT_EQ(floating->Position().y, 0);
}

// --- point tests and rays -----------------------------------------------------------

struct TileQueries : ::testing::Test {
    HeadlessRunner run{1};
    int tileLayer = LayerMask::NameToLayer("Tile");
    int tileMask = LayerMask::GetMask({"Tile"});
    BoxCollider2D* tile = nullptr;  // covers x 2..4, y 0..2 (offset and scale)
    BoxCollider2D* other = nullptr; // same place, layer Default

    void SetUp() override {
        tile = Make("tile", tileLayer);
        // The offset is in local units: 0.5 times the scale of 2 moves the centre from x 2 to x 3.
        tile->SetOffset({0.5f, 0});
        other = Make("other", 0);
        other->SetOffset({0.5f, 0});
    }
    BoxCollider2D* Make(const char* name, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition({2, 1, 0});
        go->GetTransform().SetLocalScale({2, 2, 1});
        return go->AddComponent<BoxCollider2D>();
    }
    // The placement's zero-length ray cast.
    Collider2D* PointTest(Vector2 p) { return Physics2D::Raycast(p, {0, 1}, 0, tileMask).collider; }
};

TEST_F(TileQueries, LayersAreNamed) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_GE(tileLayer, 1);
    EXPECT_EQ(LayerMask::LayerToName(tileLayer), "Tile");
    // An unknown name gives -1, so a result must be checked before it is used as a shift count.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    int extra = LayerMask::Register("Fighters");
    // Registering a name again returns the layer it already has.
    EXPECT_EQ(LayerMask::Register("Fighters"), extra);
    // The unknown name adds no bit, leaving bit 0 for Default and the bit of the new layer.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Fighters", "NoSuchLayer"}), 1 | (1 << extra));
}

TEST_F(TileQueries, ZeroLengthRayFindsTheTileUnderThePointOnly) {
    struct Case {
        Vector2 point;
        bool hit;
    };
    // Most points lie 0.05 inside or outside an edge of the box, so a small error in scale or
    // offset flips a result.
    const Case cases[] = {
        {{3, 1}, true}, // centre of the scaled, offset box
        {{2.05f, 0.05f}, true}, {{3.95f, 1.95f}, true},
        {{1.95f, 1}, false}, // where the box would be without its offset
        {{4.05f, 1}, false},    {{3, 2.05f}, false},
        {{10, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        RaycastHit2D hit = Physics2D::Raycast(c.point, {0, 1}, 0, tileMask);
        EXPECT_EQ(static_cast<bool>(hit), c.hit);
        if (hit) {
            EXPECT_EQ(hit.collider, tile);
            EXPECT_EQ(hit.GetGameObject(), &tile->GetGameObject());
            EXPECT_EQ(hit.point, c.point);
            // A ray of length 0 reports its own origin as the hit point, at distance 0.
            EXPECT_EQ(hit.distance, 0);
        }
        EXPECT_EQ(tile->OverlapPoint(c.point), c.hit);
        // The Default collider is there too, and is found only through its own layer.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point, LayerMask::GetMask({"Default"})), c.hit ? other : nullptr);
    }
}

TEST_F(TileQueries, QueriesSeeTransformsMovedByCodeInTheSameFrame) {
    // No step runs in this test, so the queries themselves must pick up the changes. Offset and
    // scale put the box at x -10..-8, y -1..1.
    tile->GetTransform().SetPosition({-10, 0, 0});
    EXPECT_EQ(PointTest({3, 1}), nullptr);
    EXPECT_EQ(PointTest({-9, 0}), tile);
    tile->GetTransform().SetLocalScale({1, 1, 1}); // now x -10..-9
    EXPECT_EQ(PointTest({-9.2f, 0}), tile);
    EXPECT_EQ(PointTest({-8.8f, 0}), nullptr);
    // Size 4 around the centre at x -9.5 covers -11.5..-7.5, so the point just missed is now
    // inside.
    tile->SetSize({4, 1});
    EXPECT_EQ(PointTest({-8.8f, 0}), tile);
}

TEST_F(TileQueries, InactiveOrDisabledCollidersAreNotHit) {
    tile->GetGameObject().SetActive(false);
    EXPECT_EQ(PointTest({3, 1}), nullptr);
    EXPECT_FALSE(tile->OverlapPoint({3, 1}));
    tile->GetGameObject().SetActive(true);
    EXPECT_EQ(PointTest({3, 1}), tile);

    // Inactive through a parent.
    GameObject* parent = GameObject::Create("grid");
    tile->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    EXPECT_EQ(PointTest({3, 1}), nullptr);
    // Restored before the next part, otherwise the disabled collider would be missed because of
    // its parent and prove nothing.
    parent->SetActive(true);

    tile->SetEnabled(false);
    EXPECT_EQ(PointTest({3, 1}), nullptr);
    tile->SetEnabled(true);
    EXPECT_EQ(PointTest({3, 1}), tile);
}

TEST_F(TileQueries, DestroyingTheObjectRemovesItsBodiesAtTheEndOfTheFrame) {
    // Two static colliders, plus a body with its collider (one Box2D body).
    Rigidbody2D* rb = RoundBody("fighter", {0, 10}, 1);
    run.Step();
    EXPECT_EQ(Physics2D::BodyCount(), 3);

    Destroy(&rb->GetGameObject());
    Destroy(&tile->GetGameObject());
    EXPECT_EQ(Physics2D::BodyCount(), 3); // deferred: still there this frame
    EXPECT_EQ(PointTest({3, 1}), tile);
    run.Step();
    // What remains is the static body of the second box.
    EXPECT_EQ(Physics2D::BodyCount(), 1);
    EXPECT_EQ(PointTest({3, 1}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), nullptr);
    run.Frames(3); // stepping goes on without the bodies
}

TEST_F(TileQueries, AColliderLeftWithoutItsBodyBecomesStatic) {
    Rigidbody2D* rb = RoundBody("fighter", {0, 10}, 1);
    auto* collider = rb->GetGameObject().GetComponent<CircleCollider2D>();
    // Removes the component alone; the object and its circle stay.
    Destroy(rb);
    run.Step();
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), collider);
}

TEST_F(TileQueries, OverlapPointAllSortsNearestTheCameraFirst) {
    // Lower z is nearer the camera, so the box at -1 must come before the one at 5.
    tile->GetTransform().SetPosition({2, 1, 5});
    other->GetTransform().SetPosition({2, 1, -1});
    EXPECT_EQ(Physics2D::OverlapPointAll({3, 1}), (std::vector<Collider2D*>{other, tile}));
    tile->SetIsTrigger(true); // triggers are found as well
    EXPECT_EQ(Physics2D::OverlapPointAll({3, 1}).size(), 2u);
}

TEST_F(TileQueries, RaysHitTheNearestColliderOnTheirLayers) {
    BoxCollider2D* near = Make("near", tileLayer); // x 2..4
    // The scaled offset puts its centre at x -1. The left face at -2 is then 3 units from the
    // ray's origin at -5.
    near->GetTransform().SetPosition({-2, 1, 0});  // now x -2..0, y 0..2
    near->SetOffset({0.5f, 0});

    RaycastHit2D hit = Physics2D::Raycast({-5, 1}, {1, 0}, 20, tileMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.point.x, -2, 1e-3f);
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    // Reaches x -2.5, half a unit short of the face.
    EXPECT_FALSE(Physics2D::Raycast({-5, 1}, {1, 0}, 2.5f, tileMask)); // too short
    // Starts in the gap between the boxes, x 0..2, so the far one becomes the nearest hit.
    EXPECT_EQ(Physics2D::Raycast({1, 1}, {1, 0}, 20, tileMask).collider, tile);
    // A freshly registered layer has no colliders on it, so the same ray finds nothing.
    EXPECT_FALSE(Physics2D::Raycast({-5, 1}, {1, 0}, 20, 1 << LayerMask::Register("Empty")));
}

} // namespace
