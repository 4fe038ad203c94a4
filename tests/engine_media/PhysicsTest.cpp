#include "TestScene.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using namespace MediaTest;

namespace {

// Every contact hook this component hears, as "begin:Other" / "end:Other".
class ContactTrace : public Component {
public:
    std::vector<std::string> seen;
    void OnContactBegin(ContactInfo& c) override { seen.push_back("begin:" + c.otherObject->Name()); }
    void OnContactEnd(ContactInfo& c) override { seen.push_back("end:" + c.otherObject->Name()); }
};

// Counts updates only: it must not be asked about contacts.
class Bystander : public Component {
public:
    void Update() override {}
};

SceneObject& StaticBox(Scene& sc, const std::string& name, Vector2 at, Vector2 size) {
    SceneObject& o = sc.CreateObject(name);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<BoxCollider2D>().size = size;
    return o;
}

RigidBody2D& DynamicBox(Scene& sc, const std::string& name, Vector2 at, Vector2 size) {
    SceneObject& o = sc.CreateObject(name);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto& rb = o.AddComponent<RigidBody2D>();
    o.AddComponent<BoxCollider2D>().size = size;
    return rb;
}

} // namespace

TEST(Physics, ContactsBeginAndEndOncePerPairOnBothSides) {
    Harness h;
    Scene& sc = h.Sc();
    // A floor made of several fixtures (a long polygon is split into pieces) under a box that
    // lands across two of them.
    SceneObject& floor = sc.CreateObject("Floor");
    auto& poly = floor.AddComponent<PolygonCollider2D>();
    poly.points.clear();
    for (int i = 0; i <= 8; ++i)
        poly.points.push_back({-4.0f + static_cast<float>(i), -0.1f});
    for (int i = 8; i >= 0; --i)
        poly.points.push_back({-4.0f + static_cast<float>(i), 0.1f});
    auto& floorTrace = floor.AddComponent<ContactTrace>();
    floor.AddComponent<Bystander>();
    EXPECT_EQ(floor.ContactListeners().size(), 1u);

    // The box's collider sits on a child: the hooks reach the child and the body's object.
    SceneObject& box = sc.CreateObject("Box");
    box.GetTransform().SetLocalPosition({0, 1, 0});
    auto& rb = box.AddComponent<RigidBody2D>();
    auto& bodyTrace = box.AddComponent<ContactTrace>();
    SceneObject& shape = sc.CreateObject("Shape", &box.GetTransform());
    shape.AddComponent<BoxCollider2D>().size = {3, 0.5f};
    auto& shapeTrace = shape.AddComponent<ContactTrace>();

    h.Steps(60);
    const std::vector<std::string> landed{"begin:Shape"};
    EXPECT_EQ(floorTrace.seen, landed);
    EXPECT_EQ(shapeTrace.seen, std::vector<std::string>{"begin:Floor"});
    EXPECT_EQ(bodyTrace.seen, std::vector<std::string>{"begin:Floor"});

    rb.SetVelocity({0, 8}); // off it again
    h.Steps(5);
    EXPECT_EQ(floorTrace.seen, (std::vector<std::string>{"begin:Shape", "end:Shape"}));
    EXPECT_EQ(shapeTrace.seen, (std::vector<std::string>{"begin:Floor", "end:Floor"}));
    EXPECT_EQ(bodyTrace.seen, shapeTrace.seen);

    // A collider switched off while touching ends its contacts silently, and what slept on it
    // falls.
    h.Steps(200);
    ASSERT_EQ(shapeTrace.seen.size(), 3u);
    ASSERT_TRUE(rb.IsSleeping());
    poly.SetEnabled(false);
    h.Steps(30);
    EXPECT_EQ(shapeTrace.seen.size(), 3u);
    EXPECT_EQ(floorTrace.seen.size(), 3u);
    EXPECT_LT(rb.Position().y, -0.5f);
}

TEST(Physics, BulletsDampingAndGravityScale) {
    // A ball at 100 units per second covers 2 units per step, far more than a skittle is wide.
    for (bool bullet : {false, true}) {
        Harness h;
        Physics2D::SetGravity({0, 0});
        RigidBody2D& skittle = DynamicBox(h.Sc(), "Skittle", {3, 0}, {0.3f, 0.6f});
        SceneObject& ball = h.Sc().CreateObject("Ball");
        ball.GetTransform().SetLocalPosition({-3, 0, 0});
        auto& rb = ball.AddComponent<RigidBody2D>();
        ball.AddComponent<CircleCollider2D>().radius = 0.25f;
        rb.SetBullet(bullet);
        EXPECT_EQ(rb.IsBullet(), bullet);
        h.Steps(1);
        rb.SetVelocity({100, 0});
        h.Steps(10);
        if (bullet) {
            EXPECT_LT(rb.Position().x, skittle.Position().x) << "the ball pushed the skittle ahead";
            EXPECT_GT(skittle.Velocity().x, 10.0f);
        } else {
            EXPECT_GT(rb.Position().x, 10.0f) << "without continuous collision the ball tunnels";
            EXPECT_EQ(skittle.Velocity().x, 0.0f);
        }
    }

    // Damping: each step keeps 1 / (1 + dt * damping) of the speed.
    struct Case {
        float linear, angular;
    };
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{0, 3}}) {
        Harness h;
        Physics2D::SetGravity({0, 0});
        RigidBody2D& rb = DynamicBox(h.Sc(), "Body", {0, 0}, {1, 1});
        rb.SetLinearDamping(c.linear);
        rb.SetAngularDamping(c.angular);
        h.Steps(1);
        rb.SetVelocity({5, 0});
        rb.SetAngularVelocity(90);
        h.Steps(50);
        const float linearKept = std::pow(1.0f / (1.0f + 0.02f * c.linear), 50.0f);
        const float angularKept = std::pow(1.0f / (1.0f + 0.02f * c.angular), 50.0f);
        EXPECT_NEAR(rb.Velocity().x, 5.0f * linearKept, 0.01f) << c.linear;
        EXPECT_NEAR(rb.AngularVelocity(), 90.0f * angularKept, 0.1f) << c.angular;
        EXPECT_EQ(rb.LinearDamping(), c.linear);
    }

    // Gravity scale, set before the body exists or later on a body that fell asleep meanwhile.
    // After n steps a body has fallen g * scale * dt^2 * n (n + 1) / 2.
    auto fallen = [](float scale, float n) { return 9.81f * scale * 0.0004f * n * (n + 1) / 2; };
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        Harness h;
        RigidBody2D& early = DynamicBox(h.Sc(), "Early", {0, 0}, {1, 1});
        early.SetGravityScale(scale);
        RigidBody2D& late = DynamicBox(h.Sc(), "Late", {5, 0}, {1, 1});
        late.SetGravityScale(0);
        h.Steps(60);
        EXPECT_TRUE(late.IsSleeping());
        late.SetGravityScale(scale);
        h.Steps(50);
        // Within a step of the count (the first frame may not be due a step yet).
        EXPECT_NEAR(-early.Position().y, fallen(scale, 110), 0.25f * scale) << scale;
        EXPECT_NEAR(-late.Position().y, fallen(scale, 50), 0.12f * scale) << scale;
    }
}

TEST(Physics, RayAndPointQueriesNameTheirColliders) {
    Harness h;
    Scene& sc = h.Sc();
    Physics2D::SetGravity({0, 0});
    SceneObject& wall = StaticBox(sc, "Wall", {5, 0}, {1, 4});
    SceneObject& near = StaticBox(sc, "Near", {2, 0}, {1, 1});
    near.SetLayer(9);
    SceneObject& zone = StaticBox(sc, "Zone", {2, 0}, {3, 3});
    zone.GetComponent<BoxCollider2D>()->isTrigger = true;
    zone.SetLayer(10);
    // Made this frame, before any step: the queries see it all the same.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->GameObject(), &zone);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    struct Case {
        std::uint32_t mask;
        float distance;
        std::vector<std::string> names;
    };
    const std::uint32_t all = Physics2D::kAllLayers;
    for (const Case& c : {Case{all, 100, {"Zone", "Near", "Wall"}}, Case{~(1u << 10), 100, {"Near", "Wall"}},
                          Case{1u << 0, 100, {"Wall"}}, Case{1u << 0, 4, {}}, Case{all, 1, {"Zone"}}}) {
        std::vector<std::string> names;
        for (const RaycastHit2D& r : Physics2D::RaycastAll({0, 0}, {3, 0}, c.distance, c.mask))
            names.push_back(r.collider->GameObject().Name());
        EXPECT_EQ(names, c.names) << c.mask << " " << c.distance;
    }

    std::vector<Collider2D*> at = Physics2D::OverlapPointAll({2, 0});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], zone.GetComponent<Collider2D>()); // most recently enabled first
    EXPECT_EQ(at[1], near.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, 1u << 9), near.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1.9f}), wall.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({8, 0}), nullptr);
    near.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, 1u << 9), nullptr);
}

TEST(Physics, PooledBodiesKeepTheirCollidersAndSleepWhenStill) {
    Harness h;
    Scene& sc = h.Sc();
    StaticBox(sc, "Floor", {0, 0}, {20, 0.2f});
    // Half the skittle, half the floor, and the two polygon skins between them.
    constexpr float kRestY = 0.3f + 0.1f + 0.02f;
    std::vector<RigidBody2D*> pool;
    for (int i = 0; i < 20; ++i)
        pool.push_back(&DynamicBox(sc, "Skittle" + std::to_string(i), {-9.0f + static_cast<float>(i), 0.5f},
                                   {0.3f, 0.6f}));
    h.Steps(80);
    for (RigidBody2D* rb : pool) {
        EXPECT_NEAR(rb->Position().y, kRestY, 0.005f);
        EXPECT_TRUE(rb->IsSleeping());
    }

    // Back to the pool and out again, somewhere else: the shape goes with the body.
    RigidBody2D& sk = *pool[3];
    sk.GameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-6, kRestY}), nullptr);
    sk.GetTransform().SetLocalPosition({0.5f, 3, 0});
    sk.GameObject().SetActive(true);
    h.Steps(60);
    EXPECT_NEAR(sk.Position().x, 0.5f, 0.01f);
    EXPECT_NEAR(sk.Position().y, kRestY, 0.01f);
    EXPECT_EQ(sk.GetComponent<Collider2D>()->AttachedBody(), &sk);

    // A body switched on after its collider was built takes the shape over; switched off, the
    // collider stands still on its own.
    sk.SetEnabled(false);
    h.Steps(1);
    EXPECT_EQ(sk.GetComponent<Collider2D>()->AttachedBody(), nullptr);
    sk.GetTransform().SetLocalPosition({0.5f, 3, 0});
    h.Steps(30);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 3}), sk.GetComponent<Collider2D>());
    sk.SetEnabled(true);
    h.Steps(60);
    EXPECT_EQ(sk.GetComponent<Collider2D>()->AttachedBody(), &sk);
    EXPECT_NEAR(sk.GetTransform().Position().y, kRestY, 0.01f);

    // Put back and sent to sleep at once: it stays exactly there, asleep, until touched.
    RigidBody2D& racked = *pool[15];
    racked.GetTransform().SetLocalPosition({6.5f, kRestY, 0});
    racked.Sleep();
    h.Steps(5);
    EXPECT_TRUE(racked.IsSleeping());
    EXPECT_EQ(racked.Position().x, 6.5f);
    EXPECT_EQ(racked.GetTransform().Position().x, 6.5f);

    // Moving a sleeping body from code wakes it where it was put.
    RigidBody2D& other = *pool[10];
    ASSERT_TRUE(other.IsSleeping());
    other.GetTransform().SetLocalPosition({1, 2, 0});
    h.Steps(60);
    EXPECT_NEAR(other.Position().x, 1.0f, 0.01f);
    EXPECT_NEAR(other.Position().y, kRestY, 0.01f);
}

// A pooled ball: its collider is switched on again in the frame its object was moved by code.
// The shape must be built where the object now is, not where the body last stood.
TEST(Physics, ColliderEnabledAfterAMoveByCodeIsBuiltAtTheNewPlace) {
    Harness h;
    Scene& sc = h.Sc();
    Physics2D::SetGravity({0, 0});
    RigidBody2D& ball = DynamicBox(sc, "Ball", {0, 0}, {1, 1});
    auto* shape = ball.GetComponent<BoxCollider2D>();
    h.Steps(1);
    shape->SetEnabled(false);
    h.Steps(1);
    for (const bool queryFirst : {true, false}) {
        const float x = queryFirst ? 6.0f : -4.0f;
        ball.GetTransform().SetLocalPosition({x, 2, 0});
        shape->SetEnabled(true);
        if (!queryFirst) h.Steps(1); // built by the step rather than by a query
        EXPECT_EQ(Physics2D::OverlapPoint({x, 2}), shape) << x;
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << x;
        h.Steps(1);
        EXPECT_NEAR(ball.Position().x, x, 1e-4f);
        EXPECT_EQ(Physics2D::OverlapPoint({x, 2}), shape) << x;
        shape->SetEnabled(false);
        h.Steps(1);
    }
}
