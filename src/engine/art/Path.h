#pragma once

#include <vector>

namespace Engine::Art {

struct Point {
    float x = 0, y = 0;
};

// A figure made of closed or open polylines; curves are flattened as they are added, which is
// all a bake-once rasteriser needs.
class Path {
public:
    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& Close();

    static Path Rect(float x, float y, float w, float h);
    static Path RoundedRect(float x, float y, float w, float h, float radius);
    static Path Ellipse(float cx, float cy, float rx, float ry);
    static Path Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
    static Path Polygon(const std::vector<Point>& points);

    struct Contour {
        std::vector<Point> points;
        bool closed = false;
    };
    const std::vector<Contour>& Contours() const { return contours; }
    // Adds every contour of another path (for rings: outer and inner with the even-odd rule).
    Path& Append(const Path& other);

private:
    std::vector<Contour> contours;
    Contour& Current();
};

} // namespace Engine::Art
