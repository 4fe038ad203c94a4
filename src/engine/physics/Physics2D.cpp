/*
 * Free functions through which game code sets up and queries 2D physics. They look up the current
 * media layer on every call, so nothing is cached here and a call acts on whatever world is
 * attached at that moment. Layer, ignore and gravity calls forward straight to that world. Queries
 * first build the shapes of colliders still waiting for the next step, then collect hits from the
 * world and turn their owners back into colliders.
 */
#include "engine/physics/Physics2D.h"

#include "engine/media/Media.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics2D {

void SetLayerName(int layer, std::string name) {
    Media::Current().Physics().SetLayerName(layer, std::move(name));
}
int NameToLayer(const std::string& name) {
    return Media::Current().Physics().NameToLayer(name);
}
// The reference points into the world's own name table, so a later SetLayerName on that layer
// changes what it reads.
const std::string& LayerToName(int layer) {
    return Media::Current().Physics().LayerName(layer);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    Media::Current().Physics().IgnoreLayerCollision(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
    return Media::Current().Physics().GetIgnoreLayerCollision(a, b);
}

void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    Media::Current().Physics().IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return Media::Current().Physics().GetIgnoreCollision(a, b);
}

Vector2 Gravity() {
    b2Vec2 g = Media::Current().Physics().World().GetGravity();
    return {g.x, g.y};
}

void SetGravity(Vector2 g) {
    Media::Current().Physics().World().SetGravity({g.x, g.y});
}

namespace {

// A long-enough stand-in for an endless ray: Box2D needs an end point.
constexpr float kFarAway = 1e4f;

// Shared by both ray queries. The direction is normalised, so its length does not matter:
// direction (3, 4) with distance 10 ends at origin + (6, 8), and a hit at fraction 0.5 reports
// distance 5. A zero direction, or a distance of zero or less, gives no hits.
std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    const float length = std::hypot(direction.x, direction.y);
    if (length <= 0 || distance <= 0) return out;
    const float reach = std::min(distance, kFarAway);
    const b2Vec2 from{origin.x, origin.y};
    const b2Vec2 to{origin.x + direction.x / length * reach, origin.y + direction.y / length * reach};
    Media& m = Media::Current();
    m.Simulation().BuildPending();
    std::vector<ShapeHit> hits;
    m.Physics().RayCast(from, to, layerMask, hits);
    for (const ShapeHit& h : hits)
        if (auto* c = dynamic_cast<Collider2D*>(h.owner))
            out.push_back({c, {h.point.x, h.point.y}, {h.normal.x, h.normal.y}, h.fraction * reach});
    return out;
}

} // namespace

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> all = Cast(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                     std::uint32_t layerMask) {
    return Cast(origin, direction, distance, layerMask);
}

std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
    Media& m = Media::Current();
    m.Simulation().BuildPending();
    std::vector<ShapeHit> hits;
    m.Physics().OverlapPoint({point.x, point.y}, layerMask, hits);
    std::vector<Collider2D*> out;
    for (const ShapeHit& h : hits)
        if (auto* c = dynamic_cast<Collider2D*>(h.owner)) out.push_back(c);
    // The world reports overlaps in no useful order; OverlapPoint relies on this sort when it
    // takes the front element.
    std::sort(out.begin(), out.end(),
              [](Collider2D* a, Collider2D* b) { return a->EnableOrder() > b->EnableOrder(); });
    return out;
}

Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine::Physics2D
