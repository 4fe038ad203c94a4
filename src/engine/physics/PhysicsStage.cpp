#include "engine/physics/PhysicsStage.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"

namespace Engine {

PhysicsStage::PhysicsStage(b2Vec2 gravity) : world(gravity) {}

PhysicsStage::~PhysicsStage() {
    // Components outliving the media layer must not reach into the destroyed world.
    for (Collider2D* c : colliders.Items())
        c->WorldGone();
    for (RigidBody2D* b : bodies.Items())
        b->WorldGone();
}

void PhysicsStage::AddBody(RigidBody2D& body) {
    bodies.Add(&body);
    MarkActive(body);
}

void PhysicsStage::RemoveBody(RigidBody2D& body) {
    bodies.Remove(&body);
    if (body.listedActive) {
        std::erase(active, &body);
        body.listedActive = false;
    }
}

void PhysicsStage::MarkActive(RigidBody2D& body) {
    if (body.listedActive) return;
    body.listedActive = true;
    active.push_back(&body);
}

void PhysicsStage::MarkMoved(Collider2D& collider) {
    if (collider.listedMoved) return;
    collider.listedMoved = true;
    moved.push_back(&collider);
}

void PhysicsStage::AddCollider(Collider2D& collider) {
    collider.enableOrder = ++enableCount;
    colliders.Add(&collider);
    // Built at the next step (or query), so sizes set right after AddComponent count.
    unbuilt.push_back(&collider);
}

void PhysicsStage::RemoveCollider(Collider2D& collider) {
    colliders.Remove(&collider);
    std::erase(unbuilt, &collider);
    if (collider.listedMoved) std::erase(moved, &collider);
    collider.listedMoved = false;
}

void PhysicsStage::BuildPending() {
    // Building never enables or disables components, so the list only shrinks here.
    for (Collider2D* c : unbuilt)
        if (!c->Fixture() && c->IsActiveAndEnabled()) c->SyncToWorld();
    unbuilt.clear();
}

b2Body& PhysicsStage::Ground() {
    if (!ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground = world.World().CreateBody(&def);
    }
    return *ground;
}

void PhysicsStage::GatherWoken(b2Body& from) {
    for (b2ContactEdge* e = from.GetContactList(); e; e = e->next) {
        b2Body& other = *e->other;
        if (!other.IsAwake() || other.GetType() == b2_staticBody) continue;
        if (auto* rb = reinterpret_cast<RigidBody2D*>(other.GetUserData().pointer)) rb->Activate();
    }
}

void PhysicsStage::Step(float dt) {
    BuildPending();
    // Layers are re-read only after some object changed its layer; static colliders follow
    // their transforms only when code moved them.
    const bool layersChanged = SceneObject::LayerChanges() != layerChangesSeen;
    layerChangesSeen = SceneObject::LayerChanges();
    if (layersChanged)
        for (std::size_t i = 0; i < colliders.Items().size(); ++i)
            colliders.Items()[i]->SyncToWorld();
    for (std::size_t i = 0; i < moved.size(); ++i) { // a collider built late may join `moved`
        moved[i]->listedMoved = false;
        moved[i]->SyncToWorld();
    }
    moved.clear();
    for (std::size_t i = 0; i < active.size(); ++i)
        active[i]->BeforeStep();
    world.Step(dt);
    // Index loops: the gathered bodies are searched in turn, as Box2D wakes whole islands.
    for (std::size_t i = 0; i < active.size(); ++i)
        if (b2Body* b = active[i]->Body()) GatherWoken(*b);
    if (placed && ground) GatherWoken(*ground);
    placed = false;
    for (std::size_t i = 0; i < active.size(); ++i) // a body moved by another's step may join
        active[i]->AfterStep();
    // Bodies that fell asleep leave until something wakes or moves them.
    std::erase_if(active, [](RigidBody2D* b) {
        const bool stays = b->Body() && (b->Body()->IsAwake() || b->movedByCode);
        b->listedActive = stays;
        return !stays;
    });
}

namespace {

Vector2 VelocityOf(const Collider2D& c) {
    const RigidBody2D* rb = c.AttachedBody();
    return rb ? rb->Velocity() : Vector2{};
}

void Deliver(ContactRecord::Kind kind, SceneObject& object, ContactInfo& info) {
    // Index loop: a handler may add listening components, which join from the next contact on.
    const auto& listeners = object.ContactListeners();
    const std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n && i < listeners.size(); ++i) {
        Component& c = *listeners[i];
        if (!c.IsActiveAndEnabled()) continue;
        if (kind == ContactRecord::Kind::Begin)
            CallHook(c, "OnContactBegin", [&] { c.OnContactBegin(info); });
        else
            CallHook(c, "OnContactEnd", [&] { c.OnContactEnd(info); });
    }
}

void DeliverSide(ContactRecord::Kind kind, Collider2D& self, Collider2D& other, b2Vec2 point, b2Vec2 normal) {
    const Vector2 vs = VelocityOf(self), vo = VelocityOf(other);
    ContactInfo info{&self,
                     &other,
                     &other.GameObject(),
                     {point.x, point.y},
                     {normal.x, normal.y},
                     {vo.x - vs.x, vo.y - vs.y}};
    SceneObject& own = self.GameObject();
    Deliver(kind, own, info);
    if (RigidBody2D* rb = self.AttachedBody(); rb && &rb->GameObject() != &own)
        Deliver(kind, rb->GameObject(), info);
}

} // namespace

void PhysicsStage::DeliverContacts() {
    for (const ContactRecord& r : world.TakeContacts()) {
        auto* a = dynamic_cast<Collider2D*>(r.a.get());
        auto* b = dynamic_cast<Collider2D*>(r.b.get());
        // A side disabled since (by an earlier handler of this batch) has left its contacts.
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        Handle<Collider2D> ha(*a), hb(*b);
        DeliverSide(r.kind, *a, *b, r.point, r.normal);
        // The first side's handlers may have disabled or destroyed the second.
        if (ha.alive() && hb.alive() && ha->IsActiveAndEnabled() && hb->IsActiveAndEnabled())
            DeliverSide(r.kind, *b, *a, r.point, -r.normal);
    }
}

} // namespace Engine
