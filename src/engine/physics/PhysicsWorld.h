#pragma once

#include "engine/Handle.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Whatever a fixture belongs to (a collider component); the world asks it for its layer on every
// pair test, so a layer change takes effect once the fixtures are refiltered.
class PhysicsShapeOwner {
public:
    virtual ~PhysicsShapeOwner() = default;
    virtual int PhysicsLayer() const = 0;
    virtual bool PhysicsEnabled() const { return true; }
    // Observed by the contact records, which outlive the step that made them.
    virtual std::shared_ptr<const bool> LifeToken() const = 0;
};

struct ContactRecord {
    enum class Kind : std::uint8_t { Begin, End };
    Kind kind = Kind::Begin;
    Handle<PhysicsShapeOwner> a;
    Handle<PhysicsShapeOwner> b;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0}; // from a towards b
};

// One hit of a ray or point query, nearest first for rays.
struct ShapeHit {
    PhysicsShapeOwner* owner = nullptr;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    float fraction = 0; // along the ray, 0 at its origin and 1 at its end
};

// The Box2D world with 32 named layers, a symmetric layer collision matrix and per-pair ignores.
// Contact beginnings and endings are collected during the step and handed out afterwards, when it
// is safe to change bodies. An owner with several fixtures begins and ends a contact once.
// Nothing here allocates per contact once the buffers have grown to the scene's size.
class PhysicsWorld : private b2ContactFilter, private b2ContactListener {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(b2Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& World() { return *world; }

    void SetLayerName(int layer, std::string name);
    const std::string& LayerName(int layer) const;
    int NameToLayer(const std::string& name) const; // -1 when unknown

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Kept until either owner is forgotten (a collider forgets when it is disabled).
    void IgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b, bool ignore = true);
    bool GetIgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b) const;

    // Makes Box2D re-test pairs of fixtures whose layer or enable state changed.
    void Refilter(b2Body& body);
    // A disabled or dying owner: drops its ignore pairs and undelivered contacts (its contacts end
    // silently).
    void Forget(const PhysicsShapeOwner& owner);

    void Step(float dt, int velocityIterations = 8, int positionIterations = 3);
    // The contacts that began or ended since the last call, in the order they happened. The
    // buffer stays valid until the next call.
    const std::vector<ContactRecord>& TakeContacts();

    // Fixtures along the segment from `from` to `to` on the layers of `layerMask`, nearest first.
    // Triggers count.
    void RayCast(b2Vec2 from, b2Vec2 to, std::uint32_t layerMask, std::vector<ShapeHit>& out);
    // Fixtures covering a point on the layers of `layerMask`, each owner once.
    void OverlapPoint(b2Vec2 point, std::uint32_t layerMask, std::vector<ShapeHit>& out);

    static PhysicsShapeOwner* OwnerOf(b2Fixture& f) {
        return reinterpret_cast<PhysicsShapeOwner*>(f.GetUserData().pointer);
    }
    // The impulse an explosion at center gives a body at bodyPos: full force at the centre, none
    // at the radius and beyond.
    static b2Vec2 ExplosionImpulse(b2Vec2 bodyPos, b2Vec2 center, float force, float radius);

private:
    using OwnerPair = std::pair<const PhysicsShapeOwner*, const PhysicsShapeOwner*>;

    std::unique_ptr<b2World> world;
    std::array<std::string, kLayerCount> names;
    std::array<std::uint32_t, kLayerCount> collides; // bit j of row i: layers i and j collide
    std::vector<OwnerPair> ignoredPairs;             // sorted
    std::vector<ContactRecord> pending;
    std::vector<ContactRecord> delivered;

    static OwnerPair Key(const PhysicsShapeOwner* a, const PhysicsShapeOwner* b);
    static void CheckLayer(int layer);
    static bool OnLayers(const PhysicsShapeOwner& owner, std::uint32_t layerMask);
    // Whether another fixture pair of the same two owners touches besides `contact`.
    static bool OwnersTouchElsewhere(b2Contact& contact);
    void Record(ContactRecord::Kind kind, b2Contact& contact);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

} // namespace Engine
