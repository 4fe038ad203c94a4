#pragma once
// Small numeric helpers the gameplay calls.
#include <cstdint>
#include <random>

namespace Quillon {

class MathUtil {
public:
    // Uniform in [0, 1), from the shared generator.
    static float RandomZeroOne();
    // Seeds the shared generator, so that tests and replays draw the same numbers.
    static void Seed(std::uint32_t seed);

    // Smallest integer not below the value.
    static int CeilToInt(float value);
    static int ClampMinMax(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }

private:
    static std::mt19937& Generator();
};

} // namespace Quillon
