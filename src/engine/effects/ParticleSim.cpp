/*
 * Simulates particles around a local origin from a settings record. Play resets the emission
 * cycle, Step advances it, and Advance moves and ages the live particles, drops the expired ones
 * and then emits from bursts and the steady rate. All randomness comes from one generator, so the
 * same settings and the same sequence of calls and step lengths repeat the same motion.
 */
#include "engine/effects/ParticleSim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// A xorshift state of zero would stay zero forever, so seed 0 becomes 1.
ParticleSim::ParticleSim(ParticleSettings s)
    : settings(std::move(s)), rng(settings.seed ? settings.seed : 1) {}

float ParticleSim::Random01() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // A float holds 24 bits exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(rng & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Restarts the cycle but keeps live particles and the random state, so a replay differs from the
// first run.
void ParticleSim::Play() {
    emitting = true;
    cycleTime = 0;
    emitDebt = 0;
    nextBurst = 0;
    particles.reserve(static_cast<std::size_t>(std::max(0, ExpectedCount())));
    // Advance walks the bursts with a single index and stops at the first one not yet due, so they
    // must be in time order.
    std::stable_sort(settings.bursts.begin(), settings.bursts.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    if (settings.prewarm && settings.looping) {
        // Run one cycle in small steps so the effect opens fully formed.
        const float step = 1.0f / 30.0f;
        for (float t = 0; t < settings.duration; t += step)
            Advance(step);
    }
}

void ParticleSim::Stop(bool clear) {
    emitting = false;
    if (clear) particles.clear();
}

void ParticleSim::Emit(int count) {
    constexpr float deg = static_cast<float>(std::numbers::pi / 180.0);
    // At maxParticles the remaining births are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < settings.maxParticles; ++i) {
        Particle p;
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        float angle = (settings.direction + (Random01() - 0.5f) * settings.spread) * deg;
        float speed = Range(settings.speedMin, settings.speedMax);
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;
        // The floor keeps age / lifetime defined in ColorOf and SizeOf.
        p.lifetime = std::max(Range(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
        p.size = Range(settings.sizeMin, settings.sizeMax);
        if (settings.areaWidth > 0 || settings.areaHeight > 0) {
            p.x = (Random01() - 0.5f) * settings.areaWidth;
            p.y = (Random01() - 0.5f) * settings.areaHeight;
        }
        // Unused features draw no random numbers, so switching one on changes the values of
        // everything drawn after it.
        if (settings.spinMin != 0 || settings.spinMax != 0) {
            p.spin = Range(settings.spinMin, settings.spinMax);
            p.rotation = Range(0, 360);
        }
        if (settings.flipsMin != 0 || settings.flipsMax != 0) {
            p.flips = Range(settings.flipsMin, settings.flipsMax);
            p.flip = Random01();
        }
        particles.push_back(p);
    }
}

// For a looping effect with duration 1, lifetime 2.5, rate 20 and one burst of 10, this gives 20 *
// 2.5 + 1 + 10 * 3 = 81, capped at maxParticles.
int ParticleSim::ExpectedCount() const {
    // A looping effect overlaps the cycles its particles outlive.
    const float cycles = settings.looping && settings.duration > 0
                             ? std::ceil(settings.lifetimeMax / settings.duration)
                             : 1.0f;
    const float emitting =
        settings.looping ? settings.lifetimeMax : std::min(settings.lifetimeMax, settings.duration);
    float count = settings.emissionRate * emitting + 1;
    for (const auto& b : settings.bursts)
        count += static_cast<float>(b.count) * cycles;
    return static_cast<int>(std::min(count, static_cast<float>(settings.maxParticles)));
}

void ParticleSim::Advance(float dt) {
    // The exponential makes the slowdown independent of step length: drag 1 leaves about 37% of
    // the speed after one second.
    const float keep = settings.drag > 0 ? std::exp(-settings.drag * dt) : 1.0f;
    for (Particle& p : particles) {
        p.age += dt;
        p.vx *= keep;
        p.vy *= keep;
        p.rotation += p.spin * dt;
        p.flip += p.flips * dt;
        p.vy -= settings.gravity * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    // Expired particles go before new ones are emitted, which frees their places under
    // maxParticles.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting) return;
    const float from = cycleTime;
    cycleTime += dt;
    while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= cycleTime) {
        Emit(settings.bursts[nextBurst++].count);
    }
    // Fractions of a particle carry over: rate 20 at 60 steps per second adds a third each time,
    // so about one appears every third step. The min stops steady emission at the end of the
    // cycle.
    emitDebt += settings.emissionRate * std::min(dt, std::max(0.0f, settings.duration - from));
    int n = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(n);
    Emit(n);
    if (cycleTime >= settings.duration) {
        if (settings.looping) {
            // The time past the end carries into the next cycle: 1.02 with duration 1 becomes
            // 0.02, and a burst at time 0 fires in this same step.
            cycleTime -= settings.duration;
            nextBurst = 0;
            while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= cycleTime)
                Emit(settings.bursts[nextBurst++].count);
        } else {
            emitting = false;
        }
    }
}

void ParticleSim::Step(float dt) {
    if (dt > 0) Advance(dt);
}

Color ParticleSim::ColorOf(const Particle& p) const {
    return Color::Lerp(settings.startColor, settings.endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSim::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With endSize 0.5, a particle halfway through its life has 0.75 of its starting size.
    return p.size * (1.0f + (settings.endSize - 1.0f) * t);
}

float ParticleSim::FacingOf(const Particle& p) {
    if (p.flips == 0) return 1.0f;
    // Edge-on it still shows a sliver.
    constexpr float pi = static_cast<float>(std::numbers::pi);
    // The cosine's absolute value gives full width at flip 0 and 1 and the 0.2 minimum at 0.5, so
    // one flip shows a full face again.
    return 0.2f + 0.8f * std::abs(std::cos(p.flip * pi));
}

} // namespace Engine
