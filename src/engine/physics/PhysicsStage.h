#pragma once
// The physics part of each fixed step: builds the shapes of newly enabled colliders, carries
// transforms moved by code into the world and the simulation back into the transforms, and then
// delivers the contacts that began or ended to the components that listen for them. Only bodies
// that are awake or were moved or woken since the last step are looked at: a sleeping body or a
// static collider costs nothing per step, however many lanes hold them.
#include "engine/media/Registry.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Collider2D;
class RigidBody2D;

class PhysicsStage {
public:
    explicit PhysicsStage(b2Vec2 gravity);
    ~PhysicsStage();
    PhysicsStage(const PhysicsStage&) = delete;
    PhysicsStage& operator=(const PhysicsStage&) = delete;

    PhysicsWorld& World() { return world; }

    // One fixed step of `dt` seconds.
    void Step(float dt);
    // Contact hooks of the last step: OnContactBegin / OnContactEnd on the listening components
    // of each collider's object and of its body's object.
    void DeliverContacts();
    // Builds the shapes of colliders enabled since the last step (queries call it first).
    void BuildPending();

    // Called by the components as they are enabled and disabled.
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // The collider lost its shape (its body went away or arrived): build it again before the next
    // step.
    void QueueBuild(Collider2D& collider) { unbuilt.push_back(&collider); }
    // A body that may be awake at the next step (woken, pushed or moved by code): it is carried
    // both ways until it falls asleep.
    void MarkActive(RigidBody2D& body);
    // A static collider of its own was built or moved by code: it follows its transform before
    // the next step, and whatever its new place wakes is carried back after it.
    void MarkMoved(Collider2D& collider);
    void MarkPlaced() { placed = true; }
    // The static body at the origin that holds the shapes of colliders without a rigid body.
    b2Body& Ground();

    // Bodies looked at in the next step (tests check that sleeping ones are not).
    std::size_t ActiveBodies() const { return active.size(); }

private:
    PhysicsWorld world;
    Registry<RigidBody2D> bodies;
    Registry<Collider2D> colliders;
    std::vector<Collider2D*> unbuilt;
    std::vector<RigidBody2D*> active; // each flagged `listedActive`
    std::vector<Collider2D*> moved;   // standalone colliders to follow before the step
    bool placed = false;              // a standalone collider was built or moved since the last step
    b2Body* ground = nullptr;
    // Box2D wakes bodies during the step through touching contacts (and new ones): those reached
    // from the bodies looked at, or from newly placed static shapes, join them.
    void GatherWoken(b2Body& from);
    std::uint64_t enableCount = 0;
    std::uint64_t layerChangesSeen = 0;
};

} // namespace Engine
