/*
 * Draws the bowling balls and the bomb ball and hands them out as bake jobs. BallJobs makes one
 * job per row of the look table, and DrawBall turns that row into a shaded disc, a pattern, finger
 * holes, highlights and an outline, in that order. The patterns are painted with the Atop blend,
 * so they may run past the disc and are still cut at its edge.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <cmath>
#include <string>

namespace ProjectApp::Art {
namespace {

using namespace Palette;

struct BallLook {
    Color light, dark;
    int pattern; // 0 holes, 1 star, 2 swirl, 3 sparkles, 4 stripes, 5 dots
};
// The row number becomes the sprite name, so reordering rows changes which picture ball/0 and its
// neighbours show.
constexpr BallLook kBalls[ArtCatalog::kBallKinds] = {
    {Color::FromBytes(110, 190, 255), kBlueDark, 0},
    {Color::FromBytes(255, 130, 110), kRedDark, 1},
    {Color::FromBytes(150, 235, 130), kGreenDark, 2},
    {Color::FromBytes(190, 150, 255), Color::FromBytes(70, 40, 140), 3},
    {Color::FromBytes(255, 196, 90), Color::FromBytes(220, 100, 30), 4},
    {Color::FromBytes(255, 180, 210), kPinkDark, 5},
};

void FingerHoles(Canvas& c, float cx, float cy) {
    const Point holes[] = {{cx + 8, cy - 22}, {cx + 24, cy - 10}, {cx + 12, cy + 10}};
    for (int i = 0; i < 3; ++i) {
        float r = i == 2 ? 8.0f : 6.5f;
        c.FillCircle(holes[i].x, holes[i].y, r, Color::FromBytes(30, 26, 44));
        c.Fill(Path::Ellipse(holes[i].x + 1, holes[i].y + 2, r * 0.7f, r * 0.5f), Color(1, 1, 1, 0.12f));
    }
}

void DrawBall(Canvas& c, const BallLook& look) {
    const float r = 46, cx = 50, cy = 50;
    Path disc = Path::Circle(cx, cy, r);
    // The light sits up and to the left of the centre. The far rim is about 68.6 away from it and
    // the gradient is 73.6 long, so the rim stops just short of the full dark colour.
    c.Fill(disc, Paint::Radial({cx - 16, cy - 16}, r * 1.6f,
                               {{0, Lighter(look.light, 0.3f)}, {0.4f, look.light}, {1, look.dark}}));
    switch (look.pattern) {
    case 0:
        break;
    case 1:
        Shade(c, Star(cx - 4, cy + 4, 24, 11), kYellow);
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            Path swirl;
            // 2.094 radians is a third of a turn, which spaces the three arms evenly; each then
            // winds through 3 radians while its radius grows from 0 to the rim.
            float a0 = static_cast<float>(i) * 2.094f;
            swirl.MoveTo(cx, cy);
            for (int s = 1; s <= 20; ++s) {
                float t = static_cast<float>(s) / 20, a = a0 + t * 3.0f;
                swirl.LineTo(cx + std::cos(a) * t * r, cy + std::sin(a) * t * r);
            }
            c.SetBlend(Engine::Art::Blend::Atop);
            c.Stroke(swirl, 7, Color(1, 1, 1, 0.35f));
            c.SetBlend(Engine::Art::Blend::Over);
        }
        break;
    case 3: {
        Dice dice(3);
        for (int i = 0; i < 9; ++i) {
            // Separate declarators fix the order of the draws, x before y; as arguments of one
            // call their order would be unspecified and the picture could differ between
            // compilers.
            float x = cx + dice.Range(-32, 32), y = cy + dice.Range(-32, 32);
            Shade(c, Star(x, y, dice.Range(3, 6), 1.3f, 4, 0), Color(1, 1, 0.9f, 0.95f));
        }
        break;
    }
    case 4:
        for (float y : {-22.0f, 0.0f, 22.0f}) {
            Path band = Path::Rect(0, cy + y - 4, 100, 8);
            // Read from right to left: the ball's centre moves to the origin, the band turns by
            // -25 degrees, and the centre moves back. Without the two moves the band would swing
            // around the canvas corner.
            Shade(
                c,
                Transformed(band, Xform::Translate(cx, cy) * Xform::Rotate(-25) * Xform::Translate(-cx, -cy)),
                Color(1, 1, 1, 0.55f));
        }
        break;
    case 5: {
        const Point dots[] = {{30, 62}, {56, 74}, {70, 48}, {42, 38}, {62, 24}, {24, 40}, {46, 58}};
        for (const Point& d : dots)
            Shade(c, Path::Circle(d.x, d.y, 5), kWhite.WithAlpha(0.85f));
        break;
    }
    }
    // Holes go over the pattern so that no stripe or dot crosses them; the swirl ball has none.
    if (look.pattern != 2) FingerHoles(c, cx, cy);
    Shine(c, cx - 18, cy - 20, 16, 11, 0.85f);
    Shine(c, cx + 20, cy + 24, 10, 6, 0.25f);
    c.Stroke(disc, 4, kInk);
}

void BombBall(Canvas& c) {
    const ArtCatalog::Size s = ArtCatalog::kBombBallSize;
    const float cx = static_cast<float>(s.width) / 2 + ArtCatalog::kBombBallBodyCentre.x;
    // The body centre is an offset from the sprite's middle with y pointing up, while canvas y
    // points down, hence the minus: an offset of 10 raises the body by 10 pixels.
    const float cy = static_cast<float>(s.height) / 2 - ArtCatalog::kBombBallBodyCentre.y;
    const float r = ArtCatalog::kBallRadius - 2;
    Path fuse;
    fuse.MoveTo(cx + 26, cy - 34).CubicTo(cx + 34, cy - 46, cx + 38, cy - 44, cx + 46, cy - 50);
    // A wide ink line under a narrower sand one leaves a dark border on both sides. The cap drawn
    // later covers the fuse's lower end.
    c.Stroke(fuse, 6, kInk);
    c.Stroke(fuse, 3, kSand);
    Path disc = Path::Circle(cx, cy, r);
    c.Fill(disc, Paint::Radial({cx - 14, cy - 14}, r * 1.5f,
                               {{0, Color::FromBytes(120, 120, 150)},
                                {0.45f, kCharcoal},
                                {1, Color::FromBytes(20, 18, 28)}}));
    Shine(c, cx - 16, cy - 16, 14, 10, 0.7f);
    c.Stroke(disc, 4, kInk);
    Path cap = Transformed(Path::RoundedRect(-11, -8, 22, 16, 3),
                           Xform::Translate(cx + 26, cy - 32) * Xform::Rotate(40));
    Toon(c, cap, kSteel, 3.5f);
    Glow(c, cx + 48, cy - 51, 10, kOrange);
    c.Fill(Star(cx + 48, cy - 51, 8, 3, 6), kYellow);
}

} // namespace

BakeJobs BallJobs() {
    BakeJobs out;
    const ArtCatalog::Size size = ArtCatalog::kBallSize;
    for (int i = 0; i < ArtCatalog::kBallKinds; ++i)
        out.push_back(One("ball/" + std::to_string(i), size.width, size.height,
                          [i](Canvas& c) { DrawBall(c, kBalls[i]); }));
    out.push_back(
        One("ball/bomb", ArtCatalog::kBombBallSize.width, ArtCatalog::kBombBallSize.height, BombBall));
    return out;
}

} // namespace ProjectApp::Art
