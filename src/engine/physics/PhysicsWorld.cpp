/*
 * Wraps a Box2D world and acts as its contact filter and listener, with shapes traced back to
 * their PhysicsShapeOwner. During a step Box2D asks ShouldCollide about pairs and reports touches,
 * which are reduced to one record per pair of owners and queued in `pending`. TakeContacts hands
 * the queue over afterwards, so handlers run outside the step. Changes to the layer matrix or the
 * ignored pairs refilter fixtures, because Box2D does not ask again about existing contacts by
 * itself. Ray and point queries apply the layer mask and list an owner once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Engine {

PhysicsWorld::PhysicsWorld(b2Vec2 gravity) : world(std::make_unique<b2World>(gravity)) {
    // All bits set: every layer collides with every other until IgnoreLayerCollision clears a bit.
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

void PhysicsWorld::CheckLayer(int layer) {
    // The layer is used both as an array index and as a shift count, so both ends of the range
    // matter.
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("physics layer " + std::to_string(layer));
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    CheckLayer(layer);
    names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    CheckLayer(layer);
    return names[static_cast<size_t>(layer)];
}

int PhysicsWorld::NameToLayer(const std::string& name) const {
    // Layers without a name hold an empty string, which the search would otherwise match.
    if (name.empty()) return -1;
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    // The matrix is kept symmetric, so a reader needs only one row. Ignoring layers 2 and 5 clears
    // bit 5 of row 2 and bit 2 of row 5.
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
    CheckLayer(a);
    CheckLayer(b);
    return (collides[static_cast<size_t>(a)] & (1u << b)) == 0;
}

PhysicsWorld::OwnerPair PhysicsWorld::Key(const PhysicsShapeOwner* a, const PhysicsShapeOwner* b) {
    // Either argument order gives the same key. std::less orders pointers to unrelated objects
    // consistently, which a plain < does not promise.
    return std::less<const PhysicsShapeOwner*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

void PhysicsWorld::IgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b, bool ignore) {
    const OwnerPair key = Key(&a, &b);
    // ignoredPairs stays sorted for the binary search in GetIgnoreCollision, so a new key goes in
    // at its lower bound. Repeating a call changes nothing in the list.
    auto it = std::lower_bound(ignoredPairs.begin(), ignoredPairs.end(), key);
    const bool present = it != ignoredPairs.end() && *it == key;
    if (ignore && !present) ignoredPairs.insert(it, key);
    if (!ignore && present) ignoredPairs.erase(it);
    // Existing contacts between the two must be re-tested by the filter.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (OwnerOf(*f) == &a || OwnerOf(*f) == &b) f->Refilter();
}

bool PhysicsWorld::GetIgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b) const {
    return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), Key(&a, &b));
}

void PhysicsWorld::Refilter(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        f->Refilter();
}

void PhysicsWorld::Forget(const PhysicsShapeOwner& owner) {
    // Pairs are keyed by address: one left behind would apply to a later owner created at the same
    // place.
    std::erase_if(ignoredPairs, [&](const OwnerPair& p) { return p.first == &owner || p.second == &owner; });
    // Destroying a touching fixture calls EndContact, so a collider that detaches before this call
    // has its end records dropped here. `delivered` is left alone because DeliverContacts may be
    // walking it while a handler disables a collider; that loop checks both sides itself.
    std::erase_if(pending,
                  [&](const ContactRecord& c) { return c.a.get() == &owner || c.b.get() == &owner; });
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const PhysicsShapeOwner* a = OwnerOf(*fa);
    const PhysicsShapeOwner* b = OwnerOf(*fb);
    // A fixture without an owner has no layer or ignored pairs and collides with whatever it
    // meets.
    if (!a || !b) return true;
    if (!a->PhysicsEnabled() || !b->PhysicsEnabled()) return false;
    if (a == b) return false;
    int la = a->PhysicsLayer(), lb = b->PhysicsLayer();
    // A layer outside the range skips the matrix, which also keeps the index and shift valid. For
    // layers 2 and 5 this tests bit 5 of row 2.
    if (la >= 0 && la < kLayerCount && lb >= 0 && lb < kLayerCount &&
        (collides[static_cast<size_t>(la)] & (1u << lb)) == 0)
        return false;
    return ignoredPairs.empty() || !GetIgnoreCollision(*a, *b);
}

// Lets several fixtures of one owner count as a single contact. If two pieces of a polygon land on
// a box, the second begin finds the first touching and is dropped; when they lift off, only the
// last end is recorded.
bool PhysicsWorld::OwnersTouchElsewhere(b2Contact& contact) {
    const PhysicsShapeOwner* a = OwnerOf(*contact.GetFixtureA());
    const PhysicsShapeOwner* b = OwnerOf(*contact.GetFixtureB());
    // The contacts of a moving body are few: walking them beats keeping a map of touching pairs.
    // The static ground holds every lane's contacts, so the other side is walked then.
    b2Body* side = contact.GetFixtureA()->GetBody();
    if (side->GetType() == b2_staticBody) side = contact.GetFixtureB()->GetBody();
    for (b2ContactEdge* e = side->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The contact being reported is on this list too and may be flagged as touching, so it
        // must not count as another one.
        if (c == &contact || !c->IsTouching()) continue;
        const PhysicsShapeOwner* ca = OwnerOf(*c->GetFixtureA());
        const PhysicsShapeOwner* cb = OwnerOf(*c->GetFixtureB());
        // Box2D may hold the same two owners in either fixture order.
        if ((ca == a && cb == b) || (ca == b && cb == a)) return true;
    }
    return false;
}

void PhysicsWorld::Record(ContactRecord::Kind kind, b2Contact& contact) {
    PhysicsShapeOwner* a = OwnerOf(*contact.GetFixtureA());
    PhysicsShapeOwner* b = OwnerOf(*contact.GetFixtureB());
    if (!a || !b || OwnersTouchElsewhere(contact)) return;
    ContactRecord& r = pending.emplace_back();
    r.kind = kind;
    // Handles, because an owner may be destroyed between the step and the delivery.
    r.a = Handle<PhysicsShapeOwner>(*a);
    r.b = Handle<PhysicsShapeOwner>(*b);
    b2WorldManifold m;
    contact.GetWorldManifold(&m);
    r.normal = m.normal;
    // Sensor contacts and shapes that have come apart have no manifold points; the position of
    // fixture A's body is used instead.
    r.point =
        contact.GetManifold()->pointCount > 0 ? m.points[0] : contact.GetFixtureA()->GetBody()->GetPosition();
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Record(ContactRecord::Kind::Begin, *contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Record(ContactRecord::Kind::End, *contact);
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    world->Step(dt, velocityIterations, positionIterations);
}

const std::vector<ContactRecord>& PhysicsWorld::TakeContacts() {
    // Two buffers that keep their capacity: no allocation per step once warm.
    delivered.swap(pending);
    pending.clear();
    return delivered;
}

bool PhysicsWorld::OnLayers(const PhysicsShapeOwner& owner, std::uint32_t layerMask) {
    const int layer = owner.PhysicsLayer();
    // The range test comes before the shift. A mask of 32 has only bit 5 set, so only owners on
    // layer 5 pass.
    return layer >= 0 && layer < kLayerCount && (layerMask & (1u << layer)) != 0;
}

void PhysicsWorld::RayCast(b2Vec2 from, b2Vec2 to, std::uint32_t layerMask, std::vector<ShapeHit>& out) {
    out.clear();
    // Box2D asserts that a ray has a length.
    if (from == to) return;
    struct Collect : b2RayCastCallback {
        std::vector<ShapeHit>* out;
        std::uint32_t mask;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            PhysicsShapeOwner* owner = OwnerOf(*f);
            // Returning -1 makes Box2D ignore this fixture and go on with the ray at its full
            // length.
            if (owner && (!owner->PhysicsEnabled() || !OnLayers(*owner, mask))) return -1.0f; // skip it
            out->push_back({owner, f, point, normal, fraction});
            // Returning 1 leaves the ray unclipped; returning `fraction` would cut it here and
            // lose the hits further on.
            return 1.0f; // all of them; sorted below
        }
    } collect;
    collect.out = &out;
    collect.mask = layerMask;
    world->RayCast(&collect, from, to);
    // Box2D reports fixtures in no fixed order. Sorting first makes the pass below keep the
    // nearest hit of each owner: A at 0.2, B at 0.5 and A at 0.7 become A and B. It runs backwards
    // so that erasing does not shift entries still to be checked.
    std::sort(out.begin(), out.end(),
              [](const ShapeHit& x, const ShapeHit& y) { return x.fraction < y.fraction; });
    // An owner with several fixtures is hit once, where the ray first meets it.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = out.size(); j-- > i + 1;)
            if (out[j].owner == out[i].owner) out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
}

void PhysicsWorld::OverlapPoint(b2Vec2 point, std::uint32_t layerMask, std::vector<ShapeHit>& out) {
    out.clear();
    struct Collect : b2QueryCallback {
        std::vector<ShapeHit>* out;
        std::uint32_t mask;
        b2Vec2 point;
        bool ReportFixture(b2Fixture* f) override {
            PhysicsShapeOwner* owner = OwnerOf(*f);
            if (owner && (!owner->PhysicsEnabled() || !OnLayers(*owner, mask))) return true;
            // The box query only finds candidates by their bounds, so the exact shape is tested
            // here. Returning true keeps the query going in each case.
            if (!f->TestPoint(point)) return true;
            for (const ShapeHit& h : *out)
                if (h.owner == owner) return true;
            out->push_back({owner, f, point, {0, 0}, 0});
            return true;
        }
    } collect;
    collect.out = &out;
    collect.mask = layerMask;
    collect.point = point;
    b2AABB box;
    // Box2D queries take an area, so the point is widened by a tiny margin on each side.
    box.lowerBound = point - b2Vec2{1e-4f, 1e-4f};
    box.upperBound = point + b2Vec2{1e-4f, 1e-4f};
    world->QueryAABB(&collect, box);
}

// The push fades linearly from full force at the center to nothing at the radius. With force 10,
// radius 4 and a body 3 to the right, the falloff is 0.25 and the impulse (2.5, 0).
b2Vec2 PhysicsWorld::ExplosionImpulse(b2Vec2 bodyPos, b2Vec2 center, float force, float radius) {
    b2Vec2 d = bodyPos - center;
    float dist = d.Length();
    if (radius <= 0 || dist >= radius) return {0, 0};
    float falloff = 1.0f - dist / radius;
    // At the center there is no direction to normalise, and dividing by `dist` could divide by
    // zero, so the push goes straight up.
    if (dist < 1e-6f) return {0, force * falloff};
    // Dividing by `dist` turns the offset into a unit direction in the same step that scales it.
    d *= force * falloff / dist;
    return d;
}

} // namespace Engine
