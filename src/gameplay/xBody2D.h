#pragma once
// Rigid-body helpers of the helper kit.
#include "engine/Vector.h"

namespace Engine {
class RigidBody2D;
}

namespace Tolvix {

class xBody2D {
public:
    // One impulse along the direction from `position` to the body, of force × (1 − distance /
    // radius); nothing at or beyond the radius.
    static void AddExplosionForce(Engine::RigidBody2D& body, float force, Engine::Vector3 position,
                                  float radius);
};

} // namespace Tolvix
