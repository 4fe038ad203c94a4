/*
 * Turns timed shakes into smooth pseudo-random offsets. ShakeMixer::Update advances every
 * instance, adds up their offsets weighted by the influences and removes those that have ended.
 * Each instance multiplies three noise tracks by an amplitude that rises over fadeIn and falls
 * over fadeOut.
 */
#include "engine/effects/ShakeMath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float Gradient(std::int32_t cell, std::uint32_t seed) {
    // Maps the low 16 bits of the hash to the range -1 to 1.
    return static_cast<float>(Hash(static_cast<std::uint32_t>(cell) * 0x9E3779B9u ^ seed) & 0xFFFF) /
               32767.5f -
           1.0f;
}

} // namespace

// Gradient noise: it is zero at every whole x, so a track starting at 0 begins without a jump.
// Slopes of 1 and -1 meet at 0.5 midway, and the final doubling makes that 1.
float SmoothNoise(float x, std::uint32_t seed) {
    float fl = std::floor(x);
    auto cell = static_cast<std::int32_t>(fl);
    float f = x - fl;
    float g0 = Gradient(cell, seed) * f;
    float g1 = Gradient(cell + 1, seed) * (f - 1.0f);
    float s = f * f * (3.0f - 2.0f * f);
    return (g0 + (g1 - g0) * s) * 2.0f;
}

ShakeInstance::ShakeInstance(float mag, float rough, float in, float out, std::uint32_t s)
    : magnitude(mag), roughness(rough), fadeIn(std::max(in, 0.0f)), fadeOut(std::max(out, 0.0f)), seed(s) {}

float ShakeInstance::CurrentAmplitude() const {
    if (finished) return 0;
    // A zero fadeIn never enters this branch, so it cannot divide by zero. With magnitude 4,
    // fadeIn 0.1 and fadeOut 0.9, age 0.55 gives 2.
    if (age < fadeIn) return magnitude * age / fadeIn;
    float outAge = age - fadeIn;
    if (fadeOut <= 0) return 0;
    return magnitude * std::max(0.0f, 1.0f - outAge / fadeOut);
}

ShakeOffset ShakeInstance::Update(float dt) {
    if (finished) return {};
    age += dt;
    // Roughness is the number of noise cells crossed per second.
    tick += dt * roughness;
    if (age >= fadeIn + fadeOut) {
        finished = true;
        return {};
    }
    float amp = CurrentAmplitude();
    // One tick with three different seeds moves x, y and rotation independently.
    return {SmoothNoise(tick, seed) * amp, SmoothNoise(tick, seed ^ 0x51ED27u) * amp,
            SmoothNoise(tick, seed ^ 0xA3C59Bu) * amp};
}

void ShakeMixer::Add(float magnitude, float roughness, float fadeIn, float fadeOut) {
    // A new seed per shake keeps simultaneous shakes from moving in step.
    shakes.emplace_back(magnitude, roughness, fadeIn, fadeOut, nextSeed++);
}

ShakeOffset ShakeMixer::Update(float dt) {
    ShakeOffset sum;
    for (auto& s : shakes) {
        ShakeOffset o = s.Update(dt);
        sum.x += o.x * positionInfluence;
        sum.y += o.y * positionInfluence;
        sum.rotation += o.rotation * rotationInfluence;
    }
    std::erase_if(shakes, [](const ShakeInstance& s) { return s.Finished(); });
    if (shakes.empty()) return {};
    return sum;
}

} // namespace Engine
