/*
 * Hands an explosion to the body as a single impulse, dropping the position's z for 2D physics.
 */
#include "gameplay/xBody2D.h"

#include "engine/physics/RigidBody2D.h"

namespace Tolvix {

void xBody2D::AddExplosionForce(Engine::RigidBody2D& body, float force, Engine::Vector3 position,
                                float radius) {
    body.AddExplosionImpulse(force, {position.x, position.y}, radius);
}

} // namespace Tolvix
