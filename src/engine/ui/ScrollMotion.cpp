/*
 * Tracks one axis's speed: drags feed it, Glide spends it, Settle decays it.
 */
#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float ScrollMotion::Drag(float offset, float delta, float dt) {
    const float v = delta / std::max(dt, 1e-4f);
    // The first sample is taken whole, later ones averaged in: 100 then 300 gives 200.
    velocity = velocity == 0 ? v : velocity + (v - velocity) * 0.5f;
    return offset + delta;
}

float ScrollMotion::Glide(float offset, float dt) const {
    if (dragging || velocity == 0.0f || dt <= 0 || !inertia) return offset;
    return offset + velocity * dt;
}

void ScrollMotion::Settle(float before, float after, float dt) {
    if (dragging || dt <= 0) return;
    if (!inertia) {
        velocity = 0;
        return;
    }
    velocity *= std::pow(decelerationRate, dt);
    // An unchanged offset means the clamp held it at an end.
    if (after == before || std::abs(velocity) < 1.0f) velocity = 0;
}

} // namespace Engine
