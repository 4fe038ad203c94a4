#pragma once
// Draws card values whose mean is `average`: above the mean as often as the mean's distance from
// `min` makes up of the whole range, uniform within each side.
#include <random>

namespace ProjectApp {

class RandomGenerator {
public:
    RandomGenerator(float min, float max, float average) : min(min), max(max), average(average) {}

    float Next(std::mt19937& random) const;

    float min;
    float max;
    float average;
};

} // namespace ProjectApp
