/*
 * Ties a Box2D body to an object's transform. Enabling builds the body from the settings stored
 * here and registers it with the stage and as a transform watcher; setters store their value
 * first, so it also holds for a body created later. Around a step, BeforeStep carries transform
 * changes made by code into the body and AfterStep writes the body's pose back, with the last
 * written pose telling the two apart. Box2D works in radians, the transform in degrees.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider2D.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float kRadToDeg = static_cast<float>(180.0 / std::numbers::pi);
constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    }
    // Reached only by a value outside the enum.
    return b2_dynamicBody;
}
} // namespace

void RigidBody2D::CreateBody() {
    Media& m = Media::Current();
    const Transform& t = GetTransform();
    Vector3 p = t.Position();
    b2BodyDef def;
    def.type = ToBox2D(type);
    def.position = {p.x, p.y};
    def.angle = t.Rotation() * kDegToRad;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.bullet = bullet;
    def.fixedRotation = (constraints & FreezeRotation) != 0;
    // Leads from the Box2D body back to this component, which must therefore keep its address
    // while the body exists.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body = m.Physics().World().CreateBody(&def);
    frozenAt = {p.x, p.y};
    // The body starts at the transform's pose, so the first BeforeStep must not take that pose for
    // a move from code.
    lastWritten = p;
    lastWrittenRotation = t.Rotation();
}

// Detaches the colliders before the body goes, because Box2D destroys a body's fixtures along with
// it. The loop ends only because Detach shortens the list.
void RigidBody2D::DestroyBody() {
    if (!body) return;
    Media* m = Media::TryCurrent();
    // Still enabled colliders fall back to static bodies of their own at the next step.
    while (!colliders.empty()) {
        Collider2D* c = colliders.back();
        c->Detach(); // takes it off the list
        if (m && c->IsActiveAndEnabled()) m->Simulation().QueueBuild(*c);
    }
    if (m) m->Physics().World().DestroyBody(body);
    body = nullptr;
}

void RigidBody2D::OnEnable() {
    Media& m = Media::Current();
    CreateBody();
    stage = &m.Simulation();
    GetTransform().AddWatcher(*this);
    m.Simulation().AddBody(*this);
    // Colliders below that were built without this body move onto it at the next step. Only
    // this object's own subtree can hold them.
    GameObject().GetComponentsInChildren(childColliders);
    for (Collider2D* c : childColliders) {
        // Skips colliders that have no fixture yet, already sit on this body, or belong to another
        // body found through their parents.
        if (!c->Fixture() || c->attached == this || c->GetComponentInParent<RigidBody2D>() != this) continue;
        c->Detach();
        m.Simulation().QueueBuild(*c);
    }
}

void RigidBody2D::OnDisable() {
    GetTransform().RemoveWatcher(*this);
    stage = nullptr;
    Media* m = Media::TryCurrent();
    if (!m) return;
    m->Simulation().RemoveBody(*this);
    DestroyBody();
}

// Only drops pointers: the bodies and fixtures went with the world, so neither Detach nor
// DestroyBody may be called here.
void RigidBody2D::WorldGone() {
    GetTransform().RemoveWatcher(*this);
    stage = nullptr;
    listedActive = false;
    body = nullptr;
    colliders.clear();
}

void RigidBody2D::TransformMoved() {
    if (writingTransform) return;
    movedByCode = true;
    Activate();
}

void RigidBody2D::OnDestroy() {
    OnDisable();
}

void RigidBody2D::SetType(BodyType t) {
    type = t;
    if (body) body->SetType(ToBox2D(t));
    Activate();
}

void RigidBody2D::SetConstraints(unsigned c) {
    constraints = c;
    if (!body) return;
    body->SetFixedRotation((c & FreezeRotation) != 0);
    // Taken before HoldLocks, so a new lock holds the body where it is now and not at an older
    // frozen place.
    frozenAt = {body->GetPosition().x, body->GetPosition().y};
    HoldLocks();
    Activate();
}

void RigidBody2D::SetGravityScale(float g) {
    gravityScale = g;
    if (body) {
        body->SetGravityScale(g);
        body->SetAwake(true); // a sleeping body would not notice the new pull
        Activate();
    }
}

void RigidBody2D::SetBullet(bool on) {
    bullet = on;
    if (body) body->SetBullet(on);
}

void RigidBody2D::SetLinearDamping(float d) {
    linearDamping = d;
    if (body) body->SetLinearDamping(d);
}

void RigidBody2D::SetAngularDamping(float d) {
    angularDamping = d;
    if (body) body->SetAngularDamping(d);
}

void RigidBody2D::WakeUp() {
    if (!body) return;
    body->SetAwake(true);
    Activate();
}

void RigidBody2D::Sleep() {
    if (!body) return;
    ApplyMoveFromCode(); // where the code just put it, without the wake a move brings
    // Box2D also clears the velocities and pending forces of a body put to sleep.
    body->SetAwake(false);
}

Vector2 RigidBody2D::Velocity() const {
    if (!body) return {};
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vector2 v) {
    if (!body) return;
    body->SetLinearVelocity({v.x, v.y});
    // Clears the locked axes again: with FreezePositionX, a velocity of (3, 4) becomes (0, 4).
    HoldLocks();
    Activate();
}

float RigidBody2D::AngularVelocity() const {
    return body ? body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void RigidBody2D::SetAngularVelocity(float d) {
    if (!body || (constraints & FreezeRotation)) return;
    body->SetAngularVelocity(d * kDegToRad);
    Activate();
}

// Changes the velocity at once. A locked axis may take some of it until HoldLocks clears it in
// BeforeStep.
void RigidBody2D::AddImpulse(Vector2 i) {
    if (!body) return;
    body->ApplyLinearImpulseToCenter({i.x, i.y}, true);
    Activate();
}

void RigidBody2D::AddForce(Vector2 f) {
    if (!body) return;
    body->ApplyForceToCenter({f.x, f.y}, true);
    Activate();
}

void RigidBody2D::AddTorqueImpulse(float i) {
    if (!body || (constraints & FreezeRotation)) return;
    body->ApplyAngularImpulse(i, true);
    Activate();
}

void RigidBody2D::AddExplosionImpulse(float force, Vector2 center, float radius) {
    if (!body) return;
    b2Vec2 i = PhysicsWorld::ExplosionImpulse(body->GetWorldCenter(), {center.x, center.y}, force, radius);
    // Out of reach of the explosion: applying even a zero impulse would wake a sleeping body.
    if (i.x == 0 && i.y == 0) return;
    body->ApplyLinearImpulseToCenter(i, true);
    Activate();
}

float RigidBody2D::Mass() const {
    return body ? body->GetMass() : 0.0f;
}

Vector2 RigidBody2D::Position() const {
    if (!body) return {};
    return {body->GetPosition().x, body->GetPosition().y};
}

float RigidBody2D::Rotation() const {
    return body ? body->GetAngle() * kRadToDeg : 0.0f;
}

// Leaves lastWritten alone, so the next BeforeStep sees no move from code and the body stays at p.
// If code has moved the transform as well, the transform's position wins.
void RigidBody2D::MovePosition(Vector2 p) {
    if (!body) return;
    body->SetTransform({p.x, p.y}, body->GetAngle());
    frozenAt = p;
    Activate();
}

// Stops motion along the locked axes and puts the body back on its frozen coordinates. With X
// locked at 2, a body at (2.1, 5) moving at (3, -1) ends at (2, 5) with (0, -1).
void RigidBody2D::HoldLocks() {
    if (!body || !(constraints & FreezePosition)) return;
    b2Vec2 v = body->GetLinearVelocity();
    b2Vec2 p = body->GetPosition();
    b2Vec2 held = p;
    if (constraints & FreezePositionX) {
        v.x = 0;
        held.x = frozenAt.x;
    }
    if (constraints & FreezePositionY) {
        v.y = 0;
        held.y = frozenAt.y;
    }
    body->SetLinearVelocity(v);
    if (held.x != p.x || held.y != p.y) body->SetTransform(held, body->GetAngle());
}

// Needs a body; the callers check for it. The comparison is exact and leaves out z, which the body
// does not have.
bool RigidBody2D::ApplyMoveFromCode() {
    const Transform& t = GetTransform();
    Vector3 p = t.Position();
    float rot = t.Rotation();
    if (p.x == lastWritten.x && p.y == lastWritten.y && rot == lastWrittenRotation) return false;
    body->SetTransform({p.x, p.y}, rot * kDegToRad);
    // The locks follow the move; otherwise HoldLocks would pull the body back to its old place.
    frozenAt = {p.x, p.y};
    lastWritten = p;
    lastWrittenRotation = rot;
    return true;
}

void RigidBody2D::BeforeStep() {
    movedByCode = false;
    if (!body) return;
    // Code moved the object since the last step: the body jumps there, awake.
    if (ApplyMoveFromCode()) body->SetAwake(true);
    HoldLocks();
    // Read after a move has woken the body, so AfterStep handles it even if it falls asleep during
    // the step.
    awakeBeforeStep = body->IsAwake();
}

void RigidBody2D::AfterStep() {
    // A body that slept through the step has not moved: its transform already says where it is.
    if (!body || (!awakeBeforeStep && !body->IsAwake())) return;
    HoldLocks();
    Transform& t = GetTransform();
    b2Vec2 p = body->GetPosition();
    if (type != BodyType::Static) {
        writingTransform = true; // the body's own writing is no move from code
        t.SetPosition({p.x, p.y, t.Position().z});
        t.SetRotation(body->GetAngle() * kRadToDeg);
        writingTransform = false;
    }
    // Read back through the same getters that ApplyMoveFromCode uses, so that rounding in the
    // conversion to degrees cannot look like a move from code.
    lastWritten = t.Position();
    lastWrittenRotation = t.Rotation();
}

} // namespace Engine
