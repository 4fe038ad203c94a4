#pragma once
// The gameplay's random numbers: one generator, seedable so that tests and scripted runs repeat.
#include <cstddef>
#include <cstdint>
#include <random>

namespace ProjectApp {

class GameRandom {
public:
    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    // Uniform in [min, max].
    static float Range(float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(Generator());
    }
    // Uniform integer in [min, maxExclusive).
    static int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
    }
    static std::size_t Index(std::size_t size) {
        return size == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, size - 1)(Generator());
    }
    static bool Chance(float probability) { return Range(0.0f, 1.0f) < probability; }

private:
    static std::mt19937& Generator() {
        static std::mt19937 engine{std::random_device{}()};
        return engine;
    }
};

} // namespace ProjectApp
