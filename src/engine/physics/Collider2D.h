#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RigidBody2D;

// Shape on the nearest rigid body up the hierarchy, or on a static body of its own. Its physics
// layer is its object's layer; disabling the collider removes the shape from the world (and ends
// its contacts without OnContactEnd).
class Collider2D : public Component, public PhysicsShapeOwner, private TransformWatcher {
public:
    Vector2 offset;
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool isTrigger = false;

    int PhysicsLayer() const override;
    bool PhysicsEnabled() const override { return fixture != nullptr; }
    std::shared_ptr<const bool> LifeToken() const override { return Component::LifeToken(); }
    RigidBody2D* AttachedBody() const { return attached; }
    b2Fixture* Fixture() const { return fixture; }
    // Whether the collider's shape covers a world point.
    bool OverlapPoint(Vector2 world) const;
    // Grows each time the collider is enabled: queries list the most recently enabled first.
    std::uint64_t EnableOrder() const { return enableOrder; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Before a step (and queries): builds the shape once, follows a static collider moved by
    // code, and re-filters when the object's layer changed.
    void SyncToWorld();
    // The world went away with its media layer: forget the shapes without touching them.
    void WorldGone();
    // Rebuilds the shape after a size or offset change.
    void Rebuild();

protected:
    // The shape in the body's frame (includes the object's offset from the body).
    virtual void AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) = 0;
    void AddFixture(b2Body& body, const b2Shape& shape);

private:
    friend class RigidBody2D;
    friend class PhysicsStage;
    b2Fixture* fixture = nullptr;
    std::vector<b2Fixture*> extra;
    bool onGround = false; // on the stage's static ground body, as no rigid body is above
    b2Vec2 placedAt{0, 0}; // where the ground's shapes were made
    float placedAngle = 0;
    RigidBody2D* attached = nullptr;
    int knownLayer = -1;
    bool listedMoved = false; // on the stage's list of static colliders to follow
    std::uint64_t enableOrder = 0;
    void Attach();
    void Detach();
    void TransformMoved() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};
    float edgeRadius = 0;

protected:
    void AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) override;
};

// A convex polygon of up to 8 points (counter-clockwise); bigger outlines are split into a fan.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

protected:
    void AddShapes(b2Body& body, b2Vec2 origin, float angle, Vector2 scale) override;
};

} // namespace Engine
