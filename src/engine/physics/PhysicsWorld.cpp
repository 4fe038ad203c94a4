#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Engine {

PhysicsWorld::PhysicsWorld(b2Vec2 gravity) : world(std::make_unique<b2World>(gravity)) {
    collides.fill(0xFFFFFFFFu);
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    world->SetContactFilter(this);
    world->SetContactListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Destroying the world may still call back into the listener; detach first.
    world->SetContactListener(nullptr);
    world->SetContactFilter(nullptr);
}

void PhysicsWorld::SyncToWorld(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("physics layer " + std::to_string(layer));
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    SyncToWorld(layer);
    names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    SyncToWorld(layer);
    return names[static_cast<size_t>(layer)];
}

int PhysicsWorld::NameToLayer(const std::string& name) const {
    if (name.empty()) return -1;
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    SyncToWorld(a);
    SyncToWorld(b);
    auto set = [&](int row, int col) {
        auto& bits = collides[static_cast<size_t>(row)];
        if (ignore)
            bits &= ~(1u << col);
        else
            bits |= 1u << col;
    };
    set(a, b);
    set(b, a);
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        Refilter(*body);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    SyncToWorld(a);
    SyncToWorld(b);
    return (collides[static_cast<size_t>(a)] & (1u << b)) == 0;
}

std::pair<const PhysicsShapeOwner*, const PhysicsShapeOwner*> PhysicsWorld::Key(const PhysicsShapeOwner* a,
                                                                                const PhysicsShapeOwner* b) {
    return std::less<const PhysicsShapeOwner*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

void PhysicsWorld::IgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b, bool ignore) {
    if (ignore)
        ignoredPairs.insert(Key(&a, &b));
    else
        ignoredPairs.erase(Key(&a, &b));
    // Existing contacts between the two must be re-tested by the filter.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (OwnerOf(*f) == &a || OwnerOf(*f) == &b) f->Refilter();
}

bool PhysicsWorld::GetIgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b) const {
    return ignoredPairs.count(Key(&a, &b)) > 0;
}

void PhysicsWorld::Refilter(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        f->Refilter();
}

void PhysicsWorld::Forget(const PhysicsShapeOwner& owner) {
    std::erase_if(ignoredPairs, [&](const auto& p) { return p.first == &owner || p.second == &owner; });
    std::erase_if(touching,
                  [&](const auto& t) { return t.first.first == &owner || t.first.second == &owner; });
    std::erase_if(pending, [&](const ContactRecord& c) { return c.a == &owner || c.b == &owner; });
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const PhysicsShapeOwner* a = OwnerOf(*fa);
    const PhysicsShapeOwner* b = OwnerOf(*fb);
    if (!a || !b) return true;
    if (!a->PhysicsEnabled() || !b->PhysicsEnabled()) return false;
    if (a == b) return false;
    int la = a->PhysicsLayer(), lb = b->PhysicsLayer();
    if (la >= 0 && la < kLayerCount && lb >= 0 && lb < kLayerCount &&
        (collides[static_cast<size_t>(la)] & (1u << lb)) == 0)
        return false;
    return ignoredPairs.empty() || ignoredPairs.count(Key(a, b)) == 0;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    PhysicsShapeOwner* a = OwnerOf(*contact->GetFixtureA());
    PhysicsShapeOwner* b = OwnerOf(*contact->GetFixtureB());
    if (!a || !b) return;
    if (touching[Key(a, b)]++ > 0) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    ContactRecord r{a, b, m.points[0], m.normal};
    if (contact->GetManifold()->pointCount == 0) r.point = contact->GetFixtureA()->GetBody()->GetPosition();
    pending.push_back(r);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    PhysicsShapeOwner* a = OwnerOf(*contact->GetFixtureA());
    PhysicsShapeOwner* b = OwnerOf(*contact->GetFixtureB());
    if (!a || !b) return;
    auto it = touching.find(Key(a, b));
    if (it != touching.end() && --it->second <= 0) touching.erase(it);
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    world->Step(dt, velocityIterations, positionIterations);
}

std::vector<ContactRecord> PhysicsWorld::TakeContacts() {
    std::vector<ContactRecord> out;
    out.swap(pending);
    return out;
}

b2Vec2 PhysicsWorld::ExplosionImpulse(b2Vec2 bodyPos, b2Vec2 center, float force, float radius) {
    b2Vec2 d = bodyPos - center;
    float dist = d.Length();
    if (radius <= 0 || dist >= radius) return {0, 0};
    float falloff = 1.0f - dist / radius;
    if (dist < 1e-6f) return {0, force * falloff};
    d *= force * falloff / dist;
    return d;
}

} // namespace Engine
