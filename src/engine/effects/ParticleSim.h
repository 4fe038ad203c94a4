#pragma once

#include "engine/art/Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

struct ParticleSettings {
    float duration = 1.0f; // one emission cycle, seconds
    bool looping = false;
    bool prewarm = false; // a looping effect starts as if it had run a full cycle
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 1.0f;    // world units per second
    float sizeMin = 0.1f, sizeMax = 0.1f;      // world units (diameter)
    float direction = 90.0f;                   // degrees, 90 = up
    float spread = 360.0f;                     // full cone angle in degrees
    float gravity = 0.0f;                      // world units per second squared, pulling down
    float drag = 0.0f;                         // share of the speed lost per second: paper floats
    float spinMin = 0.0f, spinMax = 0.0f;      // degrees per second, either sign; spinning pieces start
                                               // at a random angle
    float areaWidth = 0.0f, areaHeight = 0.0f; // particles start anywhere in this box about the emitter
    float flipsMin = 0.0f, flipsMax = 0.0f;    // a paper piece turning over: flips per second
    float emissionRate = 0.0f;                 // particles per second during a cycle
    struct Burst {
        float time = 0;
        int count = 0;
    };
    std::vector<Burst> bursts;
    Color startColor = Color::White();
    Color endColor = Color::White(); // colour over life: from start to end
    float endSize = 1.0f;            // size over life: factor at the end
    int maxParticles = 1000;
    std::uint32_t seed = 12345;
};

struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float age = 0, lifetime = 1, size = 0.1f;
    float rotation = 0, spin = 0; // degrees, counter-clockwise
    float flip = 0, flips = 0;    // turns over, and turns per second
};

// Emitter-local particle simulation, deterministic for a given seed. Units are the owner's: world
// units in the world, design pixels in the UI. The particle buffer is kept between cycles, so a
// playing effect allocates nothing once it has reached its size.
class ParticleSim {
public:
    explicit ParticleSim(ParticleSettings settings = {});

    ParticleSettings& Settings() { return settings; }
    void Play();
    // Stops emitting; live particles run out unless clear is set.
    void Stop(bool clear = false);
    void Step(float dt);

    bool IsEmitting() const { return emitting; }
    bool IsAlive() const { return emitting || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Share of the width a turning-over piece shows (1 for pieces that do not turn over).
    static float FacingOf(const Particle& p);

private:
    ParticleSettings settings;
    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
    std::size_t nextBurst = 0;
    std::uint32_t rng;

    float Random01();
    float Range(float a, float b) { return a + (b - a) * Random01(); }
    void Emit(int count);
    int ExpectedCount() const; // live particles at most, for the buffer
    void Advance(float dt);
};

} // namespace Engine
