#pragma once

namespace Engine {

// Default is what a tween gets when nobody chose: a gentle out-quad, so that motion settles.
enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad };

// Eased progress for t in [0, 1] (clamped).
float Evaluate(Ease ease, float t);

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Interpolates angles in degrees along the short way round.
float LerpAngle(float a, float b, float t);

} // namespace Engine
