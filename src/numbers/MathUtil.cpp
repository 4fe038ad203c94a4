/*
 * Draws random floats from one process-wide generator and rounds floats up to integers.
 */
#include "numbers/MathUtil.h"

#include "numbers/Convert.h"

#include <cmath>

namespace Quillon {

std::mt19937& MathUtil::Generator() {
    // Seeded from the random device on first use; Seed later replaces that state.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

float MathUtil::RandomZeroOne() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

void MathUtil::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int MathUtil::CeilToInt(float value) {
    // NaN and results outside int give the minimum int.
    return Convert::TruncateToInt32(std::ceil(double(value)));
}

} // namespace Quillon
