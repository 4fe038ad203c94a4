#pragma once

#include "engine/art/Canvas.h"

#include <cstdint>

// Drawing helpers shared by the picture families: colour mixing, posing transforms and the
// house style (gradient body, ink outline, soft highlight).
namespace ProjectApp::Art {

using Engine::Color;
using Engine::Art::Canvas;
using Engine::Art::Paint;
using Engine::Art::Path;
using Engine::Art::Point;

Color Mix(const Color& a, const Color& b, float t);
inline Color Lighter(const Color& c, float t) {
    return Mix(c, Color::White(), t);
}
inline Color Darker(const Color& c, float t) {
    return Mix(c, Color(0.15f, 0.05f, 0.1f, c.a), t);
}

// An affine map for posing limbs and placing motifs.
struct Xform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Xform Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Xform Rotate(float degrees);
    static Xform Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // this after other
    Xform operator*(const Xform& o) const;
    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};
Path Transformed(const Path& path, const Xform& m);

// The house style: a body lit from the top left (lighter to darker along from → to), an ink
// outline over it.
void Toon(Canvas& c, const Path& shape, const Color& base, float outline = 4, Point from = {0, 0},
          Point to = {0, 0});
// A soft white highlight or a soft dark spot, painted only onto what is already drawn.
void Shine(Canvas& c, float cx, float cy, float rx, float ry, float alpha = 0.6f);
void Shade(Canvas& c, const Path& area, const Color& color);
// A blurred contact shadow (an ellipse fading out).
void SoftShadow(Canvas& c, float cx, float cy, float rx, float ry, float alpha = 0.35f);
// A glowing disc: bright core fading to transparent.
void Glow(Canvas& c, float cx, float cy, float r, const Color& color, float alpha = 1);
// A five-pointed star.
Path Star(float cx, float cy, float outer, float inner, int points = 5, float rotationDegrees = -90);
// A thick rounded stroke from a to b (limbs, handles).
Path Capsule(Point a, Point b, float radius);

// A glossy candy button over the whole canvas: a darker lip under the face, a gradient face, a
// gloss band on top.
void CandyButton(Canvas& c, const Color& base, float radius);

// A gold coin with a dollar sign in the size x size square at (ox, oy).
void Coin(Canvas& c, float size, float ox = 0, float oy = 0);

// Deterministic numbers for cracks, confetti and speckles (the same picture every start).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next(); // 0 ... 1
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state;
};

} // namespace ProjectApp::Art
