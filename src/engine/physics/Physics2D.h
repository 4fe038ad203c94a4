#pragma once

#include "engine/Vector.h"

#include <string>
#include <vector>

namespace Engine {

class Collider2D;

// The game's physics settings and queries, on the attached media layer's world.
namespace Physics2D {

void SetLayerName(int layer, std::string name);
int NameToLayer(const std::string& name); // -1 when unknown
const std::string& LayerToName(int layer);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
Vector2 Gravity();
void SetGravity(Vector2 g);
// Enabled colliders covering a world point, most recently enabled first.
std::vector<Collider2D*> OverlapPointAll(Vector2 point);

} // namespace Physics2D
} // namespace Engine
