/*
 * Picks a side of the average first, then a uniform value on that side.
 */
#include "rewards/RandomGenerator.h"

#include <cmath>

namespace ProjectApp {

namespace {
float Uniform(std::mt19937& random, float lo, float hi) {
    // Both ends included: a draw in [0, 1] scaled onto the range.
    const float u = static_cast<float>(random() - std::mt19937::min()) /
                    static_cast<float>(std::mt19937::max() - std::mt19937::min());
    return lo + (hi - lo) * u;
}
} // namespace

float RandomGenerator::Next(std::mt19937& random) const {
    const float span = std::fabs(max - min);
    // For min 0, max 10 and average 2 this is 0.2, and 0.2 * 6 + 0.8 * 1 gives the mean 2. Equal
    // ends skip the division.
    const float upper = span > 0 ? std::fabs(average - min) / span : 0.0f;
    if (Uniform(random, 0.0f, 1.0f) < upper) return Uniform(random, average, max);
    return Uniform(random, min, average);
}

} // namespace ProjectApp
