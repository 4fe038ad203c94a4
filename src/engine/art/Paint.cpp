/*
 * Computes a paint's colour at a point. At turns the position into an offset from 0 to 1 along the
 * gradient, and AtOffset blends the two stops around it; the factories reject empty stop lists
 * because both read the first stop.
 */
#include "engine/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::Art {

Paint Paint::Linear(Point from, Point to, std::vector<Stop> s) {
    if (s.empty()) throw std::invalid_argument("gradient needs at least one stop");
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    p.stops = std::move(s);
    return p;
}

Paint Paint::Radial(Point center, float r, std::vector<Stop> s) {
    if (s.empty()) throw std::invalid_argument("gradient needs at least one stop");
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = center;
    // Keeps the division in At away from zero.
    p.radius = std::max(r, 1e-4f);
    p.stops = std::move(s);
    return p;
}

// Expects stops in ascending order. With stops at 0.2 and 0.6, t = 0.3 blends a quarter of the
// way.
Color Paint::AtOffset(float t) const {
    if (t <= stops.front().offset) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            float span = stops[i].offset - stops[i - 1].offset;
            float f = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
            return Color::Lerp(stops[i - 1].color, stops[i].color, f);
        }
    }
    return stops.back().color;
}

Color Paint::At(float x, float y) const {
    switch (kind) {
    case Kind::Solid:
        return stops.front().color;
    case Kind::Linear: {
        float dx = p1.x - p0.x, dy = p1.y - p0.y;
        float len2 = dx * dx + dy * dy;
        // Projects the point onto the gradient line; coinciding ends give the first stop.
        float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0.0f;
        return AtOffset(std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial: {
        float d = std::hypot(x - p0.x, y - p0.y) / radius;
        return AtOffset(std::clamp(d, 0.0f, 1.0f));
    }
    }
    return stops.front().color;
}

} // namespace Engine::Art
