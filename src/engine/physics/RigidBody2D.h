#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/physics/PhysicsStage.h"

#include <box2d/box2d.h>

#include <vector>

namespace Engine {

enum class BodyType { Dynamic, Kinematic, Static };

// Axis locks, combinable: FreezePositionX | FreezeRotation.
enum RigidbodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};

class Collider2D;

// A Box2D body following its object. The object's transform is written from the body after
// every step; moving the transform from code teleports the body before the next step. Bodies at
// rest fall asleep and cost (almost) nothing until something touches or moves them.
class RigidBody2D : public Component, private TransformWatcher {
public:
    explicit RigidBody2D(BodyType type = BodyType::Dynamic) : type(type) {}

    BodyType Type() const { return type; }
    void SetType(BodyType t);
    unsigned Constraints() const { return constraints; }
    void SetConstraints(unsigned c);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float g);
    // Continuous collision against other moving bodies, so that a fast body cannot pass through
    // a thin one between two steps (against static ones every body has it).
    bool IsBullet() const { return bullet; }
    void SetBullet(bool on);
    // Velocity lost per second, as Box2D's damping: v *= 1 / (1 + dt * damping) per step.
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float damping);
    bool IsSleeping() const { return body && !body->IsAwake(); }
    void WakeUp();
    // Puts a body at rest to sleep now instead of after half a second of stillness (a freshly
    // racked skittle); a touch, a push or a move from code wakes it.
    void Sleep();

    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    float AngularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    void AddImpulse(Vector2 impulse);
    void AddForce(Vector2 force);
    void AddTorqueImpulse(float impulse);
    // Pushes the body away from center: full force there, fading to nothing at radius.
    void AddExplosionImpulse(float force, Vector2 center, float radius);
    float Mass() const;
    Vector2 Position() const;
    float Rotation() const; // degrees
    void MovePosition(Vector2 p);
    b2Body* Body() const { return body; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The world went away with its media layer: forget the body without touching it.
    void WorldGone();

    // Physics stage, called by the media layer around each step.
    void BeforeStep();
    void AfterStep();

private:
    friend class Collider2D;
    friend class PhysicsStage;
    BodyType type;
    unsigned constraints = FreezeNone;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool bullet = false;
    bool awakeBeforeStep = true;
    bool listedActive = false; // on the stage's list of bodies looked at each step
    bool movedByCode = false;  // the transform moved since the last step
    bool writingTransform = false;
    b2Body* body = nullptr;
    PhysicsStage* stage = nullptr;
    std::vector<Collider2D*> colliders;      // those whose shapes sit on this body
    std::vector<Collider2D*> childColliders; // OnEnable's buffer: pooled bodies are enabled often
    Vector2 frozenAt;                        // position held by the position locks
    Vector3 lastWritten;                     // transform position after the last step
    float lastWrittenRotation = 0;
    void CreateBody();
    void DestroyBody();
    void HoldLocks();
    void TransformMoved() override;
    // Anything that may wake the body puts it on the stage's list for the next step.
    void Activate() {
        if (stage) stage->MarkActive(*this);
    }
    bool ApplyMoveFromCode(); // false when the transform is where the last step left it
};

} // namespace Engine
