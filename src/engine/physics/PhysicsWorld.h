#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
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
};

struct ContactRecord {
    PhysicsShapeOwner* a = nullptr;
    PhysicsShapeOwner* b = nullptr;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0}; // from a towards b
};

// The Box2D world with 32 named layers, a symmetric layer collision matrix and per-pair ignores.
// Contact beginnings are collected during the step and handed out afterwards, when it is safe to
// change bodies.
class PhysicsWorld : private b2ContactFilter, private b2ContactListener {
public:
    static constexpr int kLayerCount = 32;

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
    void IgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b, bool ignore = true);
    bool GetIgnoreCollision(const PhysicsShapeOwner& a, const PhysicsShapeOwner& b) const;

    // Makes Box2D re-test pairs of fixtures whose layer or enable state changed.
    void Refilter(b2Body& body);
    // A dying owner: drops its ignore pairs and undelivered contacts.
    void Forget(const PhysicsShapeOwner& owner);

    void Step(float dt, int velocityIterations = 8, int positionIterations = 3);
    std::vector<ContactRecord> TakeContacts();

    static PhysicsShapeOwner* OwnerOf(b2Fixture& f) {
        return reinterpret_cast<PhysicsShapeOwner*>(f.GetUserData().pointer);
    }
    // The impulse an explosion at center gives a body at bodyPos: full force at the centre, none
    // at the radius and beyond.
    static b2Vec2 ExplosionImpulse(b2Vec2 bodyPos, b2Vec2 center, float force, float radius);

private:
    std::unique_ptr<b2World> world;
    std::array<std::string, kLayerCount> names;
    std::array<std::uint32_t, kLayerCount> collides; // bit j of row i: layers i and j collide
    std::set<std::pair<const PhysicsShapeOwner*, const PhysicsShapeOwner*>> ignoredPairs;
    std::vector<ContactRecord> pending;
    // Touching fixture pairs per owner pair: an owner with several fixtures begins a contact once.
    std::map<std::pair<const PhysicsShapeOwner*, const PhysicsShapeOwner*>, int> touching;

    static std::pair<const PhysicsShapeOwner*, const PhysicsShapeOwner*> Key(const PhysicsShapeOwner* a,
                                                                             const PhysicsShapeOwner* b);
    static void SyncToWorld(int layer);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

} // namespace Engine
