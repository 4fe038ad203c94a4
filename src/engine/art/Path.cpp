/*
 * Builds polylines from lines, curves and ready-made shapes. Drawing calls extend the last contour
 * through Current, and curves are sampled into points at once, so users of the contours meet
 * straight segments only. The static shapes are assembled from the same calls and end with Close.
 */
#include "engine/art/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Art {

namespace {
constexpr int kCurveSteps = 16;
}

// After Close, further drawing starts a new, empty contour; it doesn't continue from the closed
// one's points.
Path::Contour& Path::Current() {
    if (contours.empty() || contours.back().closed) contours.push_back({});
    return contours.back();
}

Path& Path::MoveTo(float x, float y) {
    contours.push_back({{{x, y}}, false});
    return *this;
}

Path& Path::LineTo(float x, float y) {
    Current().points.push_back({x, y});
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    Contour& c = Current();
    // Without a current point the curve starts at its control point.
    Point p0 = c.points.empty() ? Point{cx, cy} : c.points.back();
    // Starts at 1 because p0 is already in the contour when there was one; the last step has t = 1
    // and lands on the end point.
    for (int i = 1; i <= kCurveSteps; ++i) {
        float t = static_cast<float>(i) / kCurveSteps, u = 1 - t;
        c.points.push_back(
            {u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y});
    }
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    Contour& c = Current();
    Point p0 = c.points.empty() ? Point{c1x, c1y} : c.points.back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        float t = static_cast<float>(i) / kCurveSteps, u = 1 - t;
        // The cubic Bernstein weights, which add up to 1.
        float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
        c.points.push_back({a * p0.x + b * c1x + d * c2x + e * x, a * p0.y + b * c1y + d * c2y + e * y});
    }
    return *this;
}

Path& Path::Close() {
    if (!contours.empty()) contours.back().closed = true;
    return *this;
}

Path& Path::Append(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}

Path Path::Rect(float x, float y, float w, float h) {
    return Path().MoveTo(x, y).LineTo(x + w, y).LineTo(x + w, y + h).LineTo(x, y + h).Close();
}

Path Path::RoundedRect(float x, float y, float w, float h, float radius) {
    // Limits the radius to half the shorter side, so opposite corners can't overlap: a 10 by 4 box
    // with radius 5 gets 2.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return Rect(x, y, w, h);
    Path p;
    const int steps = std::max(4, static_cast<int>(r));
    auto arc = [&](float cx, float cy, float from) {
        for (int i = 0; i <= steps; ++i) {
            float a = from + static_cast<float>(std::numbers::pi / 2) * static_cast<float>(i) / steps;
            float px = cx + r * std::cos(a), py = cy + r * std::sin(a);
            if (p.contours.empty())
                p.MoveTo(px, py);
            else
                p.LineTo(px, py);
        }
    };
    constexpr float pi = static_cast<float>(std::numbers::pi);
    // Quarter arcs run from the top right through bottom right and bottom left to top left. The
    // straight sides appear as the lines joining one arc's end to the next one's start.
    arc(x + w - r, y + r, -pi / 2);
    arc(x + w - r, y + h - r, 0);
    arc(x + r, y + h - r, pi / 2);
    arc(x + r, y + r, pi);
    return p.Close();
}

Path Path::Ellipse(float cx, float cy, float rx, float ry) {
    Path p;
    // Detail follows the larger radius: 5 gives the minimum of 24 sides, 50 gives 100.
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * 2.0f), 24, 512);
    for (int i = 0; i < steps; ++i) {
        float a = static_cast<float>(2 * std::numbers::pi) * static_cast<float>(i) / steps;
        float px = cx + rx * std::cos(a), py = cy + ry * std::sin(a);
        if (i == 0)
            p.MoveTo(px, py);
        else
            p.LineTo(px, py);
    }
    return p.Close();
}

Path Path::Polygon(const std::vector<Point>& points) {
    Path p;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            p.MoveTo(points[i].x, points[i].y);
        else
            p.LineTo(points[i].x, points[i].y);
    }
    // With no points there is no contour to close, and the path stays empty.
    return p.Close();
}

} // namespace Engine::Art
