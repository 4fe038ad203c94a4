/*
 * Supplies the shared steps of every picture: colour mixing, affine maps, outline builders,
 * house-style painting and the wrapping of a draw function into a bake job. Star and Capsule only
 * return geometry, which paints nothing until a Canvas call fills or strokes it. Pictures are
 * built from back to front, and Shine and Shade must follow the body because they colour only what
 * is already drawn.
 */
#include "game/art/ArtTools.h"

#include "game/art/ArtFamilies.h"
#include "game/art/Palette.h"

#include "engine/art/SpriteBaker.h"

#include <cmath>
#include <numbers>

namespace ProjectApp::Art {
using namespace Palette;

Color Mix(const Color& a, const Color& b, float t) {
    // Alpha comes from a alone, so a lightened translucent colour stays as translucent. t is not
    // clamped; a channel of 0.4 mixed towards 1 at 0.35 gives 0.61.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

Xform Xform::Rotate(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Xform Xform::operator*(const Xform& o) const {
    // The right-hand map acts first: Rotate(90) * Translate(10, 0) sends the origin to (0, 10),
    // while the swapped order sends it to (10, 0).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Path Transformed(const Path& path, const Xform& m) {
    Path out;
    for (const auto& contour : path.Contours()) {
        bool first = true;
        for (const Point& p : contour.points) {
            Point q = m.Apply(p);
            if (first)
                out.MoveTo(q.x, q.y);
            else
                out.LineTo(q.x, q.y);
            first = false;
        }
        if (contour.closed) out.Close();
    }
    return out;
}

void Toon(Canvas& c, const Path& shape, const Color& base, float outline, Point from, Point to) {
    // Equal end points, as in the defaults, ask for a flat fill, since a gradient between them
    // would have no direction.
    if (from.x == to.x && from.y == to.y) {
        c.Fill(shape, base);
    } else {
        c.Fill(shape,
               Paint::Linear(from, to, {{0, Lighter(base, 0.35f)}, {0.55f, base}, {1, Darker(base, 0.25f)}}));
    }
    if (outline > 0) c.Stroke(shape, outline, Palette::kInk);
}

void Shine(Canvas& c, float cx, float cy, float rx, float ry, float alpha) {
    const Engine::Art::Blend was = c.GetBlend();
    c.SetBlend(Engine::Art::Blend::Atop);
    // The fade is measured by the longer radius, so a 16 by 11 ellipse cuts it at 11/16 on its
    // short side, with about 31 percent of alpha left there.
    c.Fill(Path::Ellipse(cx, cy, rx, ry),
           Paint::Radial({cx, cy}, std::max(rx, ry), Color(1, 1, 1, alpha), Color(1, 1, 1, 0)));
    c.SetBlend(was);
}

void Shade(Canvas& c, const Path& area, const Color& color) {
    const Engine::Art::Blend was = c.GetBlend();
    c.SetBlend(Engine::Art::Blend::Atop);
    c.Fill(area, color);
    c.SetBlend(was);
}

void SoftShadow(Canvas& c, float cx, float cy, float rx, float ry, float alpha) {
    // A radial gradient squashed into an ellipse by drawing it at the wider radius.
    Path e = Path::Ellipse(cx, cy, rx, ry);
    Color dark = Palette::kShadow;
    c.Fill(e,
           Paint::Radial(
               {cx, cy}, std::max(rx, ry),
               {{0, dark.WithAlpha(alpha)}, {0.5f, dark.WithAlpha(alpha * 0.7f)}, {1, dark.WithAlpha(0)}}));
}

void Glow(Canvas& c, float cx, float cy, float r, const Color& color, float alpha) {
    c.Fill(Path::Circle(cx, cy, r), Paint::Radial({cx, cy}, r,
                                                  {{0, Color(1, 1, 1, alpha)},
                                                   {0.25f, color.WithAlpha(alpha * 0.9f)},
                                                   {1, color.WithAlpha(0)}}));
}

Path Star(float cx, float cy, float outer, float inner, int points, float rotationDegrees) {
    Path p;
    const float start = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so five points give ten corners 36 degrees apart, and the
        // default start of -90 degrees puts the first tip straight up.
        float a = start + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            p.MoveTo(x, y);
        else
            p.LineTo(x, y);
    }
    return p.Close();
}

Path Capsule(Point a, Point b, float radius) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The floor avoids a division by zero when a and b coincide; the outline then shrinks to that
    // point.
    const float len = std::max(std::hypot(dx, dy), 1e-3f);
    const float nx = -dy / len * radius, ny = dx / len * radius;
    const float ux = dx / len * radius, uy = dy / len * radius;
    constexpr float k = 0.5523f; // cubic quarter-circle
    Path p;
    // From (0, 0) to (10, 0) with radius 2 the outline passes (0, 2), (10, 2), (12, 0), (10, -2),
    // (0, -2) and (-2, 0), with two quarter curves at each end.
    p.MoveTo(a.x + nx, a.y + ny).LineTo(b.x + nx, b.y + ny);
    p.CubicTo(b.x + nx + ux * k, b.y + ny + uy * k, b.x + ux + nx * k, b.y + uy + ny * k, b.x + ux, b.y + uy);
    p.CubicTo(b.x + ux - nx * k, b.y + uy - ny * k, b.x - nx + ux * k, b.y - ny + uy * k, b.x - nx, b.y - ny);
    p.LineTo(a.x - nx, a.y - ny);
    p.CubicTo(a.x - nx - ux * k, a.y - ny - uy * k, a.x - ux - nx * k, a.y - uy - ny * k, a.x - ux, a.y - uy);
    p.CubicTo(a.x - ux + nx * k, a.y - uy + ny * k, a.x + nx - ux * k, a.y + ny - uy * k, a.x + nx, a.y + ny);
    return p.Close();
}

void CandyButton(Canvas& c, const Color& base, float radius) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float lip = h * 0.1f;
    Path outer = Path::RoundedRect(3, 3, w - 6, h - 6, radius);
    c.Fill(outer, Darker(base, 0.35f));
    // The face stops short by the lip, so the dark shape shows below it: at height 100 the outer
    // shape ends at 97 and the face at 87.
    Path face = Path::RoundedRect(3, 3, w - 6, h - 6 - lip, radius);
    c.Fill(face, Paint::Linear({0, 3}, {0, h - lip},
                               {{0, Lighter(base, 0.35f)}, {0.5f, base}, {1, Darker(base, 0.1f)}}));
    Path gloss =
        Path::RoundedRect(radius * 0.5f + 6, 9, w - radius - 12, (h - lip) * 0.34f, (h - lip) * 0.17f);
    c.Fill(gloss,
           Paint::Linear({0, 9}, {0, 9 + (h - lip) * 0.34f}, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.1f)));
    c.Stroke(outer, 5, Palette::kInk);
}

void Coin(Canvas& c, float size, float ox, float oy) {
    const float r = size * 0.45f, cx = ox + size / 2, cy = oy + size / 2;
    // Details are laid out on a 64 unit square and scaled by k, line widths included.
    const float k = size / 64;
    Path edge = Path::Circle(cx, cy + 2 * k, r);
    c.Fill(edge, kGoldDark);
    Path face = Path::Circle(cx, cy, r);
    c.Fill(face, Paint::Radial({cx - r * 0.4f, cy - r * 0.4f}, r * 1.6f,
                               {{0, Color::FromBytes(255, 246, 170)}, {0.45f, kGold}, {1, kGoldDark}}));
    c.Stroke(Path::Circle(cx, cy, r * 0.72f), 2.5f * k, kGoldDark.WithAlpha(0.8f));
    // A dollar sign in ink.
    Path s;
    s.MoveTo(cx + 7 * k, cy - 8 * k)
        .CubicTo(cx + 3 * k, cy - 12 * k, cx - 9 * k, cy - 11 * k, cx - 8 * k, cy - 4 * k)
        .CubicTo(cx - 7 * k, cy + 1 * k, cx + 8 * k, cy - 1 * k, cx + 8 * k, cy + 5 * k)
        .CubicTo(cx + 8 * k, cy + 12 * k, cx - 5 * k, cy + 12 * k, cx - 8 * k, cy + 7 * k);
    c.Stroke(s, 4.5f * k, kGoldDark);
    c.Stroke(Path().MoveTo(cx, cy - 15 * k).LineTo(cx, cy + 15 * k), 3.5f * k, kGoldDark);
    Shine(c, cx - r * 0.35f, cy - r * 0.4f, r * 0.4f, r * 0.25f, 0.8f);
    c.Stroke(edge, 3 * k, kInk);
    c.Stroke(face, 3 * k, kInk);
}

BakeJob One(std::string name, int width, int height, std::function<void(Canvas&)> draw, float pivotX,
            float pivotY) {
    // Captured by value, because the job draws only when it is called, perhaps after the caller's
    // locals are gone.
    return [=] { return SpriteList{Engine::Art::BakeSprite(name, width, height, draw, pivotX, pivotY)}; };
}

float Dice::Next() {
    // Unsigned wrap-around is part of the generator. The top 24 bits fit a float exactly, so the
    // result can be 0 but stays below 1. An extra call shifts every later number, and with it the
    // picture.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

} // namespace ProjectApp::Art
