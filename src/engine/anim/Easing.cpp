/*
 * Maps linear progress to eased progress and blends angles the short way.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::Default:
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // The halves meet at 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
    return t;
}

float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so halfway is 360: results are not
    // wrapped.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * t;
}

} // namespace Engine
