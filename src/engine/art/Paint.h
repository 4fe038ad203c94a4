#pragma once

#include "engine/art/Color.h"
#include "engine/art/Path.h"

#include <vector>

namespace Engine::Art {

// What fills a shape: one colour, or a linear or radial gradient through colour stops.
class Paint {
public:
    struct Stop {
        float offset;
        Color color;
    };

    Paint(const Color& c = Color::White())
        : kind(Kind::Solid), stops{{0, c}} {} // NOLINT: implicit on purpose
    static Paint Linear(Point from, Point to, std::vector<Stop> stops);
    static Paint Linear(Point from, Point to, const Color& a, const Color& b) {
        return Linear(from, to, {{0, a}, {1, b}});
    }
    static Paint Radial(Point center, float radius, std::vector<Stop> stops);
    static Paint Radial(Point center, float radius, const Color& inner, const Color& outer) {
        return Radial(center, radius, {{0, inner}, {1, outer}});
    }

    Color At(float x, float y) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind kind;
    Point p0{}, p1{};
    float radius = 1;
    std::vector<Stop> stops;
    Color AtOffset(float t) const;
};

} // namespace Engine::Art
