#pragma once

#include "engine/Vector.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Engine {

class Collider2D;

// A ray query's answer: the collider hit (nullptr for a miss), where and how far along.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The game's physics settings and queries, on the attached media layer's world. Queries see
// enabled colliders (triggers too) on the layers of `layerMask` (bit n for layer n), colliders
// enabled this frame included.
namespace Physics2D {

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

void SetLayerName(int layer, std::string name);
int NameToLayer(const std::string& name); // -1 when unknown
const std::string& LayerToName(int layer);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
Vector2 Gravity();
void SetGravity(Vector2 g);

// The first collider along a ray from `origin` in `direction` (any length) within `distance`.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                     std::uint32_t layerMask = kAllLayers);
// Every collider along the ray, nearest first, each once.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                     std::uint32_t layerMask = kAllLayers);
// A collider covering a world point (the most recently enabled one), or nullptr.
Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers);
// Colliders covering a world point, most recently enabled first.
std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = kAllLayers);

} // namespace Physics2D
} // namespace Engine
