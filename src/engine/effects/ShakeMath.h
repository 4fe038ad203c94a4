#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Smooth 1-D gradient noise in about [-1, 1]; the same seed and x give the same value.
float SmoothNoise(float x, std::uint32_t seed);

struct ShakeOffset {
    float x = 0, y = 0, rotation = 0; // world units, degrees
};

// One shake: amplitude rises over fadeIn, then falls to zero over fadeOut; roughness is how
// fast the noise moves.
class ShakeInstance {
public:
    ShakeInstance(float magnitude, float roughness, float fadeIn, float fadeOut, std::uint32_t seed);
    // Advances by dt seconds and returns this frame's offset for unit influences.
    ShakeOffset Update(float dt);
    bool Finished() const { return finished; }
    float CurrentAmplitude() const;

private:
    float magnitude, roughness, fadeIn, fadeOut;
    float age = 0, tick = 0;
    std::uint32_t seed;
    bool finished = false;
};

// Several shakes at once simply add; with none left the offset is exactly zero.
class ShakeMixer {
public:
    // Position influence in world units per unit of magnitude, rotation in degrees.
    float positionInfluence = 0.15f;
    float rotationInfluence = 1.0f;

    void Add(float magnitude, float roughness, float fadeIn, float fadeOut);
    ShakeOffset Update(float dt);
    std::size_t Active() const { return shakes.size(); }
    void Clear() { shakes.clear(); }

private:
    std::vector<ShakeInstance> shakes;
    std::uint32_t nextSeed = 1;
};

} // namespace Engine
