#pragma once
// The physics part of each fixed step: builds the shapes of newly enabled colliders, carries
// transforms moved by code into the world and the simulation back into the transforms, and then
// delivers the contacts that began or ended to the components that listen for them.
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
    void AddBody(RigidBody2D& body) { bodies.Add(&body); }
    void RemoveBody(RigidBody2D& body) { bodies.Remove(&body); }
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // The collider lost its shape (its body went away or arrived): build it again before the next
    // step.
    void QueueBuild(Collider2D& collider) { unbuilt.push_back(&collider); }
    // Colliders on static bodies of their own follow their transform before every step.
    void AddStandalone(Collider2D& collider) { standalone.push_back(&collider); }
    void RemoveStandalone(Collider2D& collider) { std::erase(standalone, &collider); }

    const std::vector<RigidBody2D*>& Bodies() const { return bodies.Items(); }
    const std::vector<Collider2D*>& Colliders() const { return colliders.Items(); }

private:
    PhysicsWorld world;
    Registry<RigidBody2D> bodies;
    Registry<Collider2D> colliders;
    std::vector<Collider2D*> unbuilt;
    std::vector<Collider2D*> standalone;
    std::uint64_t enableCount = 0;
    std::uint64_t layerChangesSeen = 0;
};

} // namespace Engine
