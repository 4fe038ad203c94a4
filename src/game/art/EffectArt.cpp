/*
 * Draws the effect sprites: small particles, confetti and the larger blast, flame and upgrade
 * pictures. EffectJobs wraps each drawing function in a bake job with its name and the size from
 * ArtCatalog; nothing is painted until a job runs. Shapes go down back to front, usually a soft
 * base, then the body, then the highlights. The coordinates are plain pixels written for the
 * catalogue sizes, so changing a size there does not rescale the drawing. Where a picture needs
 * variation it comes from a Dice with a fixed seed, so adding or removing a draw changes the
 * numbers that follow it.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <cmath>
#include <numbers>
#include <string>

namespace ProjectApp::Art {
namespace {

using namespace Palette;
constexpr float kPi = std::numbers::pi_v<float>;

void Spark(Canvas& c) {
    Glow(c, 32, 32, 30, kOrange, 0.7f);
    // Two four-pointed stars make the twinkle: a long one on the axes and, rotated by 45 degrees,
    // one about half its size on the diagonals.
    c.Fill(Star(32, 32, 31, 6, 4, 0), Paint::Radial({32, 32}, 31, Color(1, 1, 1), kYellow.WithAlpha(0.6f)));
    c.Fill(Star(32, 32, 16, 4, 4, 45), Paint::Radial({32, 32}, 16, Color(1, 1, 1), kYellow.WithAlpha(0.5f)));
    c.FillCircle(32, 32, 5, Color(1, 1, 1));
}

void StarFx(Canvas& c) {
    Path s = Star(32, 34, 28, 12);
    Toon(c, s, kYellow, 4, {20, 10}, {44, 60});
    Shine(c, 26, 26, 8, 6, 0.8f);
}

void Smoke(Canvas& c) {
    const Color puff = Color::FromBytes(238, 232, 236);
    const Point blobs[] = {{24, 36}, {40, 34}, {32, 24}};
    // Each puff fades to zero alpha exactly at its radius of 20, so the overlaps show no edges.
    // The three together span 4 to 60 across, which keeps the fade from being cut off by a 64
    // pixel canvas.
    for (const Point& b : blobs)
        c.Fill(Path::Circle(b.x, b.y, 20), Paint::Radial(b, 20, puff.WithAlpha(0.85f), puff.WithAlpha(0)));
}

// A closed teardrop with its tip at bottom - h. The left and right control points differ on
// purpose-built offsets, so the tip curls instead of being symmetric. The curve only bends towards
// bottom without reaching it: its lowest point is bottom - 0.05 h, so bottom = 60 and h = 56 end
// at 57.2.
Path FlameShape(float cx, float bottom, float w, float h) {
    Path f;
    f.MoveTo(cx, bottom - h)
        .CubicTo(cx + w * 0.2f, bottom - h * 0.6f, cx + w * 0.55f, bottom - h * 0.45f, cx + w * 0.5f,
                 bottom - h * 0.2f)
        .CubicTo(cx + w * 0.45f, bottom, cx - w * 0.45f, bottom, cx - w * 0.5f, bottom - h * 0.2f)
        .CubicTo(cx - w * 0.55f, bottom - h * 0.45f, cx - w * 0.1f, bottom - h * 0.55f, cx, bottom - h)
        .Close();
    return f;
}

void Flame(Canvas& c) {
    c.Fill(FlameShape(32, 60, 44, 56),
           Paint::Linear({0, 6}, {0, 60}, {{0, kRed.WithAlpha(0.2f)}, {0.4f, kOrange}, {1, kYellow}}));
    // The hot core reuses the outline at half the width; its tip is at y = 28, well below the
    // outer tip at y = 4.
    c.Fill(FlameShape(32, 58, 22, 30),
           Paint::Radial({32, 50}, 20, Color(1, 1, 0.9f), kYellow.WithAlpha(0.6f)));
}

void Shard(Canvas& c) {
    Path s = Path::Polygon({{10, 50}, {30, 6}, {56, 28}, {40, 58}});
    // The alpha falls from 0.95 to 0.85 along the shard, so a little of what lies behind the
    // sprite shows through.
    c.Fill(s, Paint::Linear({10, 6}, {56, 58}, Color(0.85f, 0.97f, 1, 0.95f),
                            Color(0.45f, 0.75f, 0.95f, 0.85f)));
    c.Stroke(s, 3, kInk);
    Shade(c, Path::Polygon({{18, 44}, {30, 14}, {34, 18}, {22, 46}}), Color(1, 1, 1, 0.6f));
}

void Leaf(Canvas& c) {
    Path leaf;
    leaf.MoveTo(8, 50).CubicTo(10, 20, 34, 8, 56, 10).CubicTo(54, 34, 38, 54, 8, 50).Close();
    Toon(c, leaf, kLeaf, 3.5f, {20, 12}, {50, 50});
    // The vein has to follow Toon, whose gradient body would cover it.
    c.Stroke(Path().MoveTo(10, 48).QuadTo(30, 34, 50, 14), 2.5f, kGreenDark);
    Shine(c, 28, 26, 8, 5, 0.5f);
}

void Fluff(Canvas& c) {
    const Point puffs[] = {{24, 34}, {38, 28}, {40, 42}, {28, 44}, {32, 22}};
    for (const Point& p : puffs)
        c.Fill(Path::Circle(p.x, p.y, 11), kCream);
    // Outlining every puff also draws lines across its neighbours. The stroke covers radii 9.75 to
    // 12.25, so the next pass refills each disc to 9.8 and wipes those inner lines, leaving one
    // outline around the whole clump.
    for (const Point& p : puffs)
        c.Stroke(Path::Circle(p.x, p.y, 11), 2.5f, Color::FromBytes(214, 190, 160));
    for (const Point& p : puffs)
        c.Fill(Path::Circle(p.x, p.y, 9.8f), kCream);
    Shine(c, 28, 26, 10, 6, 0.8f);
}

void Crumb(Canvas& c) {
    Path crumb = Path::Polygon({{14, 30}, {30, 14}, {50, 22}, {52, 42}, {34, 52}, {16, 46}});
    Toon(c, crumb, Color::FromBytes(236, 160, 72), 3.5f, {14, 14}, {52, 52});
    // The ellipse is built around the origin because the right-hand transform applies first: it is
    // tilted in place and then moved. Swapping the factors would swing it around the canvas
    // corner.
    c.Fill(Transformed(Path::Ellipse(0, 0, 5, 2.6f), Xform::Translate(30, 28) * Xform::Rotate(-20)), kCream);
    c.Fill(Transformed(Path::Ellipse(0, 0, 4, 2.2f), Xform::Translate(40, 40) * Xform::Rotate(30)), kCream);
}

void GlowFx(Canvas& c) {
    c.Fill(Path::Circle(32, 32, 31),
           Paint::Radial({32, 32}, 31,
                         {{0, Color(1, 1, 1, 1)}, {0.3f, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}}));
}

void Confetti(Canvas& c, int i) {
    // The index is not checked. EffectJobs counts up to kConfettiKinds, so raising that constant
    // above 4 needs more colours here.
    const Color colours[] = {kRed, kYellow, kTeal, kPurple};
    Path piece = Path::RoundedRect(3, 3, 18, 30, 4);
    Toon(c, piece, colours[i], 2.5f, {3, 3}, {21, 33});
    Shade(c, Path::Rect(3, 8, 18, 5), Color(1, 1, 1, 0.5f));
}

void BombBlast(Canvas& c) {
    Dice dice(42);
    // Smoke puffs ring, then the fireball, then the hot core.
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 10;
        // Ten puffs, 36 degrees apart, sit 102 from the centre; with the largest radius of 42 they
        // reach 144, just inside a 300 pixel square.
        float x = 150 + std::cos(a) * 102, y = 150 + std::sin(a) * 102, r = dice.Range(30, 42);
        c.Fill(Path::Circle(x, y, r), Paint::Radial({x, y}, r, Color::FromBytes(120, 100, 110, 200),
                                                    Color::FromBytes(120, 100, 110, 0)));
    }
    Path burst;
    const int spikes = 14;
    for (int i = 0; i < spikes * 2; ++i) {
        float a = static_cast<float>(i) * kPi / spikes;
        // Even corners are spike tips and odd ones the notches between them. The two ranges, 120
        // to 140 and 72 to 86, never meet, so the random lengths cannot turn a notch into a spike.
        float r = i % 2 == 0 ? dice.Range(120, 140) : dice.Range(72, 86);
        float x = 150 + std::cos(a) * r, y = 150 + std::sin(a) * r;
        if (i == 0)
            burst.MoveTo(x, y);
        else
            burst.LineTo(x, y);
    }
    burst.Close();
    c.Fill(burst, Paint::Radial({150, 150}, 140,
                                {{0, Color(1, 1, 0.9f)}, {0.35f, kYellow}, {0.7f, kOrange}, {1, kRed}}));
    c.Stroke(burst, 5, kRedDark);
    c.Fill(Star(150, 150, 70, 40, 8, -90), Paint::Radial({150, 150}, 70, Color(1, 1, 1), kYellow));
    Glow(c, 150, 150, 60, Color(1, 1, 0.8f), 0.9f);
}

void RushFlame(Canvas& c) {
    // The ball sits at the right end; the flame streams back to the left.
    Path outer;
    outer.MoveTo(158, 12).CubicTo(110, 0, 60, 20, 2, 45).CubicTo(60, 70, 110, 90, 158, 78).Close();
    // The gradient runs from right to left, so stop 0 is the ball's end and stop 1 the transparent
    // tail; stop 0.6 falls at about x = 63.
    c.Fill(outer, Paint::Linear({158, 0}, {0, 0},
                                {{0, kOrange}, {0.6f, kRed.WithAlpha(0.7f)}, {1, kRed.WithAlpha(0)}}));
    Path inner;
    inner.MoveTo(158, 26).CubicTo(120, 20, 80, 34, 30, 45).CubicTo(80, 56, 120, 70, 158, 64).Close();
    c.Fill(inner, Paint::Linear({158, 0}, {30, 0},
                                {{0, Color(1, 1, 0.85f)}, {0.5f, kYellow}, {1, kYellow.WithAlpha(0)}}));
}

void FloorFlame(Canvas& c) {
    Dice dice(9);
    // This glow lies behind the flames and fills the gaps between them: centres are 30 apart but
    // can drift to 42, more than a flame's width of 36.
    c.Fill(Path::Rect(0, 50, 1080, 30),
           Paint::Linear({0, 50}, {0, 80}, kOrange.WithAlpha(0), kOrange.WithAlpha(0.8f)));
    for (int i = 0; i < 36; ++i) {
        // Two draws per flame, first the position and then the height. With the base at 80,
        // heights of 40 to 76 put the tips between y = 40 and y = 4.
        float cx = 15 + static_cast<float>(i) * 30 + dice.Range(-6, 6), h = dice.Range(40, 76);
        c.Fill(
            FlameShape(cx, 80, 36, h),
            Paint::Linear({0, 80 - h}, {0, 80}, {{0, kRed.WithAlpha(0.1f)}, {0.45f, kOrange}, {1, kYellow}}));
        c.Fill(FlameShape(cx, 80, 16, h * 0.5f), Color(1, 0.95f, 0.7f, 0.85f));
    }
}

void UpgradeBurst(Canvas& c) {
    const float cx = 100, cy = 100;
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 12;
        // A thin triangle, 0.1 radians to either side of its angle at radius 30 and pointed at
        // radius 98. The glow of radius 50 drawn later softens the blunt inner ends.
        Path ray = Path::Polygon({{cx + std::cos(a - 0.1f) * 30, cy + std::sin(a - 0.1f) * 30},
                                  {cx + std::cos(a) * 98, cy + std::sin(a) * 98},
                                  {cx + std::cos(a + 0.1f) * 30, cy + std::sin(a + 0.1f) * 30}});
        c.Fill(ray,
               Paint::Radial(
                   {cx, cy}, 98,
                   {{0, Color(1, 1, 0.85f, 1)}, {0.5f, kYellow.WithAlpha(0.8f)}, {1, kOrange.WithAlpha(0)}}));
    }
    // The stroke covers radii 58 to 66. At 62 of the gradient's 70 the alpha is already about 0.9,
    // so the ring looks nearly solid.
    c.Stroke(Path::Circle(cx, cy, 62), 8, Paint::Radial({cx, cy}, 70, kYellow.WithAlpha(0.2f), kYellow));
    Glow(c, cx, cy, 50, kYellow, 0.9f);
    for (float a : {0.6f, 2.4f, 4.1f, 5.5f})
        c.Fill(Star(cx + std::cos(a) * 76, cy + std::sin(a) * 76, 10, 4), kWhite);
}

} // namespace

// Builds the jobs without running them. Names must be unique across all families, since
// GameArt::BakeAll throws on a repeat. Sprites given no pivot here get the centre from One's
// defaults; the two flames pass their own.
BakeJobs EffectJobs() {
    BakeJobs out;
    const ArtCatalog::Size p = ArtCatalog::kParticleSize;
    out.push_back(One("fx/spark", p.width, p.height, Spark));
    out.push_back(One("fx/star", p.width, p.height, StarFx));
    out.push_back(One("fx/smoke", p.width, p.height, Smoke));
    out.push_back(One("fx/flame", p.width, p.height, Flame));
    out.push_back(One("fx/coin", p.width, p.height, [](Canvas& c) { Coin(c, 64); }));
    out.push_back(One("fx/shard", p.width, p.height, Shard));
    out.push_back(One("fx/glow", p.width, p.height, GlowFx));
    out.push_back(One("fx/leaf", p.width, p.height, Leaf));
    out.push_back(One("fx/fluff", p.width, p.height, Fluff));
    out.push_back(One("fx/crumb", p.width, p.height, Crumb));
    // The lambda takes i by value because the job runs after this loop has ended.
    for (int i = 0; i < ArtCatalog::kConfettiKinds; ++i)
        out.push_back(One("fx/confetti_" + std::to_string(i), ArtCatalog::kConfettiSize.width,
                          ArtCatalog::kConfettiSize.height, [i](Canvas& c) { Confetti(c, i); }));
    out.push_back(
        One("fx/bomb_blast", ArtCatalog::kBombBlastSize.width, ArtCatalog::kBombBlastSize.height, BombBlast));
    out.push_back(One("fx/rush_flame", ArtCatalog::kRushFlameSize.width, ArtCatalog::kRushFlameSize.height,
                      RushFlame, ArtCatalog::kRushFlamePivot.x, ArtCatalog::kRushFlamePivot.y));
    out.push_back(One("fx/floor_flame", ArtCatalog::kFloorFlameSize.width, ArtCatalog::kFloorFlameSize.height,
                      FloorFlame, ArtCatalog::kFloorFlamePivot.x, ArtCatalog::kFloorFlamePivot.y));
    out.push_back(One("fx/upgrade_burst", ArtCatalog::kUpgradeBurstSize.width,
                      ArtCatalog::kUpgradeBurstSize.height, UpgradeBurst));
    return out;
}

} // namespace ProjectApp::Art
