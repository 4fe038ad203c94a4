/*
 * Turns vector paths into pixels on a floating-point RGBA canvas and converts the result to an SDL
 * surface. Fill and Stroke reduce a path to polygons, and Rasterise adds their per-pixel coverage
 * to a shared buffer and returns the touched rectangle. Composite or KeepInside must then consume
 * that rectangle: they mix in the paint and zero the coverage, leaving the buffer ready for the
 * next shape. Colours stay premultiplied inside the canvas and return to straight alpha in
 * PixelAt, which ToSurface reads through.
 */
#include "engine/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::Art {

namespace {

constexpr int kSubScanlines = 4;
// Joins turning less than about 25 degrees are closed with a wedge instead of a disc.
constexpr float kWedgeJoinCos = 0.9f;

// Where an edge meets the current sub-scanline; winding is +1 if y grows along the polygon's
// direction there and -1 if it shrinks.
struct Crossing {
    float x;
    int winding;
};

// Shoelace sum over the closed outline. The sign gives the direction: (0,0), (1,0), (1,1), (0,1)
// yields +1 and the reverse order -1.
float SignedArea(const std::vector<Point>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Sub-shapes of a stroke are united by the non-zero rule, which needs them all wound one way.
void OrientPositive(std::vector<Point>& poly) {
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
}

// The number of sides grows with the radius within limits: r = 2 gives 12, r = 10 gives 30, and
// from r = 32 on it stays at 96.
std::vector<Point> Disc(Point c, float r) {
    std::vector<Point> pts;
    const int steps = std::clamp(static_cast<int>(r * 3.0f), 12, 96);
    for (int i = 0; i < steps; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / steps;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

} // namespace

Canvas::Canvas(int w, int h) : width(w), height(h) {
    if (w <= 0 || h <= 0) throw std::invalid_argument("canvas size must be positive");
    // Widening to size_t before multiplying keeps the product out of int range limits.
    rgba.assign(static_cast<size_t>(w) * h * 4, 0.0f);
    coverage.assign(static_cast<size_t>(w) * h, 0.0f);
}

void Canvas::Clear(const Color& c) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // The buffer is premultiplied, so a straight colour is scaled by its alpha on the way in.
        rgba[i] = c.r * c.a;
        rgba[i + 1] = c.g * c.a;
        rgba[i + 2] = c.b * c.a;
        rgba[i + 3] = c.a;
    }
}

// Scanline fill into the coverage buffer. Callers must pass at least one polygon with points, and
// coverage must be zero on entry because contributions are added up. The returned span bounds the
// cells touched, so the consumer can reset them without scanning the whole canvas.
Canvas::Span Canvas::Rasterise(const std::vector<std::vector<Point>>& polygons, FillRule rule) {
    Span span;
    float top = 1e30f, bottom = -1e30f;
    for (const auto& poly : polygons)
        for (const Point& p : poly) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    span.minY = std::max(0, static_cast<int>(std::floor(top)));
    span.maxY = std::min(height - 1, static_cast<int>(std::ceil(bottom)));
    // Starting at width, with maxX at -1, makes the span empty until a covered run widens it;
    // loops over an empty span do nothing.
    span.minX = width;
    if (span.minY > span.maxY) return span;

    // Edges sorted by their top; each sub-scanline looks only at the edges that span it.
    struct Edge {
        float y0, y1, x0, dxdy;
        int winding;
    };
    std::vector<Edge> edges;
    for (const auto& poly : polygons)
        for (size_t i = 0, n = poly.size(); i < n; ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % n];
            // A horizontal edge has no crossing with a sub-scanline, and its slope below would
            // divide by zero.
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const Point& t = down ? a : b;
            const Point& u = down ? b : a;
            // Edges are stored top to bottom so that dxdy steps downwards; the original direction
            // survives in the winding sign.
            edges.push_back({t.y, u.y, t.x, (u.x - t.x) / (u.y - t.y), down ? 1 : -1});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    std::vector<Edge> active;
    size_t next = 0;

    std::vector<Crossing> crossings;
    const float w = static_cast<float>(width);
    for (int row = span.minY; row <= span.maxY; ++row) {
        float* cov = &coverage[static_cast<size_t>(row) * width];
        for (int s = 0; s < kSubScanlines; ++s) {
            // Samples sit in the middle of each quarter row: row 0 is sampled at y = 0.125, 0.375,
            // 0.625 and 0.875.
            float sy = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / kSubScanlines;
            // Since sy only grows, next never has to move back. Edges starting above the canvas
            // all enter at the first sample.
            while (next < edges.size() && edges[next].y0 <= sy)
                active.push_back(edges[next++]);
            // An edge counts for y0 <= sy < y1. With this half-open range, a vertex shared by two
            // edges running the same way is crossed once, not twice, which would upset the
            // winding.
            std::erase_if(active, [sy](const Edge& e) { return e.y1 <= sy; });
            crossings.clear();
            for (const Edge& e : active)
                crossings.push_back({e.x0 + (sy - e.y0) * e.dxdy, e.winding});
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int wind = 0;
            // Between neighbouring crossings the winding is constant, so one test settles the
            // whole run. Two overlapping shapes wound alike reach 2: inside for non-zero, outside
            // for even-odd.
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                wind += crossings[i].winding;
                bool inside = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                if (!inside) continue;
                // Clamping happens after the winding is counted, so edges left of the canvas still
                // decide what is inside at column 0.
                float x0 = std::clamp(crossings[i].x, 0.0f, w), x1 = std::clamp(crossings[i + 1].x, 0.0f, w);
                if (x1 <= x0) continue;
                int c0 = static_cast<int>(x0), c1 = static_cast<int>(x1);
                span.minX = std::min(span.minX, std::min(c0, width - 1));
                span.maxX = std::max(span.maxX, std::min(c1, width - 1));
                constexpr float weight = 1.0f / kSubScanlines;
                if (c0 == c1) {
                    cov[std::min(c0, width - 1)] += (x1 - x0) * weight;
                    continue;
                }
                // A run over several pixels gives partial cover at its ends and full weight
                // between. From 2.25 to 4.5, column 2 gets 0.75 * 0.25, column 3 gets 0.25 and
                // column 4 gets 0.5 * 0.25.
                cov[c0] += (static_cast<float>(c0 + 1) - x0) * weight;
                for (int c = c0 + 1; c < c1; ++c)
                    cov[c] += weight;
                // A run ending at the right border has c1 == width, which is past the row and has
                // nothing left to add.
                if (c1 < width) cov[c1] += (x1 - static_cast<float>(c1)) * weight;
            }
        }
    }
    return span;
}

void Canvas::Composite(const Paint& paint, const Span& span) {
    for (int row = span.minY; row <= span.maxY; ++row) {
        for (int col = span.minX; col <= span.maxX; ++col) {
            size_t idx = static_cast<size_t>(row) * width + col;
            // Rounding in the summed weights can push a full pixel slightly above 1, which would
            // make the keep factor negative.
            float c = std::min(coverage[idx], 1.0f);
            // Reset before the early continue, so that no cell leaks into the next shape.
            coverage[idx] = 0;
            if (c <= 0) continue;
            // The paint is sampled at the pixel's centre.
            Color src = paint.At(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f);
            float a = src.a * c;
            float* dst = &rgba[idx * 4];
            switch (blend) {
            case Blend::Over:
            case Blend::Inside: {
                // Source-over on premultiplied values: opaque red at half coverage over opaque
                // blue gives (0.5, 0, 0.5) with alpha 1.
                float keep = 1.0f - a;
                dst[0] = src.r * a + dst[0] * keep;
                dst[1] = src.g * a + dst[1] * keep;
                dst[2] = src.b * a + dst[2] * keep;
                dst[3] = a + dst[3] * keep;
                break;
            }
            case Blend::Atop: {
                // The source is also scaled by the alpha already there, and that alpha is left
                // unchanged, so transparent pixels stay transparent.
                float keep = 1.0f - a, da = dst[3];
                dst[0] = src.r * a * da + dst[0] * keep;
                dst[1] = src.g * a * da + dst[1] * keep;
                dst[2] = src.b * a * da + dst[2] * keep;
                break;
            }
            case Blend::Erase:
                // Alpha and colour shrink together, which keeps the pixel premultiplied.
                for (int k = 0; k < 4; ++k)
                    dst[k] *= 1.0f - a;
                break;
            }
        }
    }
}

// Walks the whole canvas rather than the span, because pixels outside the shape must be wiped too.
// The paint's alpha scales what is kept; its colour has no effect.
void Canvas::KeepInside(const Paint& paint, const Span& span) {
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            size_t idx = static_cast<size_t>(row) * width + col;
            float keep = 0;
            if (row >= span.minY && row <= span.maxY && col >= span.minX && col <= span.maxX) {
                float c = std::min(coverage[idx], 1.0f);
                coverage[idx] = 0;
                if (c > 0)
                    keep = c * paint.At(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f).a;
            }
            float* dst = &rgba[idx * 4];
            for (int k = 0; k < 4; ++k)
                dst[k] *= keep;
        }
    }
}

void Canvas::Fill(const Path& path, const Paint& paint, FillRule rule) {
    std::vector<std::vector<Point>> polys;
    // Fewer than three points enclose no area. Open contours are filled as if closed.
    for (const auto& c : path.Contours())
        if (c.points.size() >= 3) polys.push_back(c.points);
    if (polys.empty()) {
        // An empty shape has no inside, so keeping what lies inside it means clearing everything.
        if (blend == Blend::Inside) Clear();
        return;
    }
    Span span = Rasterise(polys, rule);
    if (blend == Blend::Inside)
        KeepInside(paint, span);
    else
        Composite(paint, span);
}

// Builds the line from overlapping pieces, a quad per segment plus a disc or wedges at the points,
// and rasterises them together. The overlaps are therefore painted once, and a translucent stroke
// doesn't darken at its joints.
void Canvas::Stroke(const Path& path, float lineWidth, const Paint& paint) {
    const float half = lineWidth * 0.5f;
    std::vector<std::vector<Point>> polys;
    for (const auto& c : path.Contours()) {
        const auto& pts = c.points;
        if (pts.empty()) continue;
        // A closed contour has an extra segment back to its first point. A lone open point has
        // none and ends up as a round dot.
        size_t segments = c.closed ? pts.size() : pts.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len <= 0) continue;
            // The segment's normal, scaled to half the line width: from (0,0) to (10,0) at width 4
            // it is (0,2), so the quad spans y = -2 to 2.
            float nx = -dy / len * half, ny = dx / len * half;
            std::vector<Point> quad{
                {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            OrientPositive(quad);
            polys.push_back(std::move(quad));
        }
        // Round caps and joins; where the line barely turns (flattened curves) a wedge closes
        // the gap between the two segments for a fraction of a disc's edges.
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            const Point& p = pts[i];
            const bool end = !c.closed && (i == 0 || i + 1 == n);
            const Point& prev = pts[(i + n - 1) % n];
            const Point& next = pts[(i + 1) % n];
            const float l1 = std::hypot(p.x - prev.x, p.y - prev.y),
                        l2 = std::hypot(next.x - p.x, next.y - p.y);
            // Open ends need a disc as their cap. Next to a repeated point the direction is
            // undefined, so that case takes the disc as well.
            if (!end && l1 > 0 && l2 > 0) {
                const float d1x = (p.x - prev.x) / l1, d1y = (p.y - prev.y) / l1;
                const float d2x = (next.x - p.x) / l2, d2y = (next.y - p.y) / l2;
                // The dot product of two unit directions is the cosine of the turn.
                if (d1x * d2x + d1y * d2y > kWedgeJoinCos) {
                    const Point n1{-d1y * half, d1x * half}, n2{-d2y * half, d2x * half};
                    // The gap opens on the outer side of the turn. Building both sides avoids
                    // working out which one that is; the inner wedge falls on area the quads
                    // cover.
                    for (float side : {1.0f, -1.0f}) {
                        std::vector<Point> wedge{p,
                                                 {p.x + side * n1.x, p.y + side * n1.y},
                                                 {p.x + side * n2.x, p.y + side * n2.y}};
                        if (std::abs(SignedArea(wedge)) < 1e-6f) continue;
                        OrientPositive(wedge);
                        polys.push_back(std::move(wedge));
                    }
                    continue;
                }
            }
            auto disc = Disc(p, half);
            OrientPositive(disc);
            polys.push_back(std::move(disc));
        }
    }
    if (polys.empty()) {
        if (blend == Blend::Inside) Clear();
        return;
    }
    Span span = Rasterise(polys, FillRule::NonZero);
    if (blend == Blend::Inside)
        KeepInside(paint, span);
    else
        Composite(paint, span);
}

void Canvas::FillCircle(float cx, float cy, float r, const Paint& paint) {
    Fill(Path::Circle(cx, cy, r), paint);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    Fill(Path::RoundedRect(x, y, w, h, radius), paint);
}

Color Canvas::PixelAt(int x, int y) const {
    // The caller must keep x and y inside the canvas.
    const float* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Fully transparent pixels have no recoverable colour, and dividing by their alpha would fail.
    if (p[3] <= 0) return Color::Clear();
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int row = 0; row < h; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= height) continue;
        for (int col = 0; col < w; ++col) {
            int sx = x + col;
            if (sx < 0 || sx >= width) continue;
            const float* src = &rgba[(static_cast<size_t>(sy) * width + sx) * 4];
            // Copies premultiplied values as they are, avoiding a round trip through straight
            // alpha. Skipped cells keep the transparency the new canvas started with.
            std::copy(src, src + 4, &out.rgba[(static_cast<size_t>(row) * w + col) * 4]);
        }
    }
    return out;
}

SurfacePtr Canvas::ToSurface() const {
    SurfacePtr s = MakeSurface(width, height);
    SDL_LockSurface(s.get());
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < width; ++x) {
            Color c = PixelAt(x, y);
            // Packs alpha into the top byte, then red, green and blue: opaque red becomes
            // 0xFFFF0000.
            row[x] = (Uint32{c.A8()} << 24) | (Uint32{c.R8()} << 16) | (Uint32{c.G8()} << 8) | c.B8();
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

} // namespace Engine::Art
