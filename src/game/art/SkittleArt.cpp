/*
 * Paints the skittle pictures with fixed pixel coordinates, adds damage on top and packs the
 * results into named sprites. A kind number selects a painter from a table, and the same number
 * selects the size, name and collider in the catalogue. Painters work back to front, so a part
 * drawn later hides the ends and edges of earlier ones. The damage step needs the intact picture
 * already on the canvas, because it only marks pixels that are painted. The bake jobs draw each
 * intact picture once and damage copies of it, while a direct draw call does both on one canvas.
 */
#include "game/art/SkittleArt.h"

#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <cmath>
#include <numbers>
#include <string>

namespace ProjectApp::Art {

// Traces clockwise from the top of the head down the right side, along the flat foot and back up
// the left. The two sides mirror each other about x = 35, so x values pair up to 70: the belly
// reaches 65 at y 124 and 5 on the way back. Moving a point on one side needs the same change on
// the other to keep the pin even.
Path BowlingPinOutline() {
    Path pin;
    pin.MoveTo(35, 4)
        .CubicTo(45, 4, 51, 14, 50, 28)
        .CubicTo(49, 42, 43, 52, 44, 64)
        .CubicTo(45, 80, 66, 96, 65, 124)
        .CubicTo(64, 146, 56, 160, 50, 167)
        .LineTo(20, 167)
        .CubicTo(14, 160, 6, 146, 5, 124)
        .CubicTo(4, 96, 25, 80, 26, 64)
        .CubicTo(27, 52, 21, 42, 20, 28)
        .CubicTo(19, 14, 25, 4, 35, 4)
        .Close();
    return pin;
}

namespace {

using namespace Palette;
using Engine::Art::Blend;

void Bowling(Canvas& c) {
    const Path pin = BowlingPinOutline();
    // The white stop at 0.35 falls at x = 5 + 0.35 * 60 = 26, left of the middle, which is where
    // the long highlight below is centred too.
    c.Fill(pin, Paint::Linear({5, 0}, {65, 0},
                              {{0, Color::FromBytes(206, 210, 228)},
                               {0.35f, kWhite},
                               {1, Color::FromBytes(176, 180, 204)}}));
    // The stripes are plain strips across x 0 to 70, although the neck is only 18 wide at y 64.
    // Nothing here trims them; fitting them to the pin is left to Shade, so they must come after
    // the body fill. The ink outline comes last and goes over their ends.
    Shade(c, Path::Rect(0, 50, 70, 7), kRed);
    Shade(c, Path::Rect(0, 63, 70, 7), kRed);
    Shade(c, Path::Rect(0, 50, 70, 2), Lighter(kRed, 0.4f));
    Shine(c, 26, 112, 6, 26, 0.9f);
    Shine(c, 30, 20, 4, 8, 0.9f);
    c.Stroke(pin, 4, kInk);
}

void Bottle(Canvas& c) {
    Path b;
    b.MoveTo(15, 177)
        .LineTo(55, 177)
        .QuadTo(63, 177, 63, 169)
        .LineTo(63, 94)
        .CubicTo(63, 66, 45, 62, 45, 46)
        .LineTo(45, 14)
        .LineTo(25, 14)
        .LineTo(25, 46)
        .CubicTo(25, 62, 7, 66, 7, 94)
        .LineTo(7, 169)
        .QuadTo(7, 177, 15, 177)
        .Close();
    const Color glass = Color::FromBytes(76, 186, 112);
    c.Fill(b, Paint::Linear(
                  {7, 0}, {63, 0},
                  {{0, Darker(glass, 0.15f)}, {0.3f, Lighter(glass, 0.25f)}, {1, Darker(glass, 0.4f)}}));
    // Paper label with a red stripe and a star.
    Shade(c, Path::Rect(0, 106, 70, 42), kCream);
    Shade(c, Path::Rect(0, 118, 70, 16), kRed);
    c.Fill(Star(35, 126, 9, 4), kYellow);
    Shade(c, Path::Rect(0, 106, 70, 2), kInkSoft.WithAlpha(0.5f));
    Shade(c, Path::Rect(0, 146, 70, 2), kInkSoft.WithAlpha(0.5f));
    Shine(c, 17, 88, 5, 26, 0.75f);
    Shine(c, 16, 160, 4, 10, 0.5f);
    c.Stroke(b, 4, kInk);
    // Cap.
    Path cap = Path::RoundedRect(22, 5, 26, 13, 4);
    Toon(c, cap, kRed, 3, {22, 5}, {48, 18});
    Shine(c, 29, 9, 5, 2, 0.8f);
}

void Melon(Canvas& c) {
    Path m = Path::Ellipse(55, 63, 50, 53);
    // The gradient is centred up and left of the melon's own centre at (55, 63), so the light
    // appears to come from the same side as the highlight.
    c.Fill(m, Paint::Radial({40, 40}, 80,
                            {{0, Color::FromBytes(170, 230, 100)}, {0.6f, kGreen}, {1, kGreenDark}}));
    // Dark stripes that follow the melon's curve.
    for (int i = -2; i <= 2; ++i) {
        // Stripe middles are spread 19 apart while their ends nearly meet at the poles. For i = 2,
        // x is 93 and bend 14: both ends sit at 59.2 and the two sides pull towards 102 and 112. A
        // cubic with both controls at one x gets three quarters of the way there, so at mid-height
        // the stripe runs from about 91 to 99.
        float x = 55 + static_cast<float>(i) * 19.0f;
        float bend = static_cast<float>(i) * 7.0f;
        Path s;
        s.MoveTo(55 + bend * 0.3f, 10)
            .CubicTo(x + bend - 5, 40, x + bend - 5, 86, 55 + bend * 0.3f, 116)
            .CubicTo(x + bend + 5, 86, x + bend + 5, 40, 55 + bend * 0.3f, 10)
            .Close();
        Shade(c, s, Color::FromBytes(40, 120, 50, 220));
    }
    Shine(c, 36, 38, 14, 18, 0.6f);
    c.Stroke(m, 4, kInk);
    Path stem;
    stem.MoveTo(55, 12).QuadTo(56, 4, 63, 3);
    // Stroking one path twice gives an outlined line: 5 wide in ink, then 2 wide in colour, leaves
    // 1.5 of ink on either side. The wide stroke has to go first. Tails, fuses and handles further
    // down use the same trick.
    c.Stroke(stem, 5, kInk);
    c.Stroke(stem, 2, kWoodDark);
}

void Bank(Canvas& c) {
    // Legs first, the body covers their tops.
    for (float x : {24.0f, 42.0f, 66.0f, 84.0f}) {
        Path leg = Path::RoundedRect(x - 8, 92, 16, 24, 6);
        Toon(c, leg, kPinkDark, 4);
    }
    Path tail;
    tail.MoveTo(10, 60).CubicTo(0, 56, 2, 46, 8, 48).CubicTo(13, 50, 9, 56, 4, 54);
    c.Stroke(tail, 6, kInk);
    c.Stroke(tail, 3, kPinkDark);
    Path ear1 = Path::Polygon({{30, 34}, {36, 14}, {50, 28}});
    Path ear2 = Path::Polygon({{58, 28}, {74, 12}, {78, 34}});
    Toon(c, ear1, kPinkDark, 4);
    Toon(c, ear2, kPinkDark, 4);
    Path body = Path::Ellipse(55, 64, 48, 40);
    c.Fill(body, Paint::Radial({42, 46}, 64, {{0, Lighter(kPink, 0.45f)}, {0.6f, kPink}, {1, kPinkDark}}));
    Shine(c, 38, 42, 16, 10, 0.7f);
    c.Stroke(body, 4, kInk);
    // Snout, eye, slot and a coin going in.
    Path snout = Path::Ellipse(98, 68, 9, 12);
    Toon(c, snout, Lighter(kPinkDark, 0.2f), 4);
    c.FillCircle(96, 64, 2.2f, kInk);
    c.FillCircle(96, 72, 2.2f, kInk);
    c.FillCircle(80, 52, 4.5f, kInk);
    c.FillCircle(81.5f, 50.5f, 1.6f, kWhite);
    Path cheek = Path::Ellipse(80, 70, 7, 4);
    c.Fill(cheek, Color(1, 0.45f, 0.55f, 0.5f));
    Path coin = Path::Ellipse(56, 22, 10, 10);
    Toon(c, coin, kGold, 3, {48, 14}, {64, 30});
    // The slot goes on after the coin and covers y 26 to 32, the coin's lowest 6 pixels, which
    // makes the coin look half inserted. It spans x 42 to 70, wider than the coin's 46 to 66, so
    // no coin edge shows beside it.
    c.Fill(Path::RoundedRect(42, 26, 28, 6, 3), kInk);
}

// Built from the bottom up, with every layer overlapping the one before: the patty ends at y 96
// over a bun that starts at 94, and the top bun reaches y 58 over lettuce that starts at 50.
// Changing a layer's height means checking that the overlap with its neighbours remains.
void Burger(Canvas& c) {
    // Bottom bun.
    Path bottom = Path::RoundedRect(9, 94, 92, 22, 10);
    Toon(c, bottom, Color::FromBytes(230, 160, 80), 4, {0, 94}, {0, 116});
    // Patty.
    Path patty = Path::RoundedRect(4, 74, 102, 22, 11);
    Toon(c, patty, Color::FromBytes(140, 80, 50), 4, {0, 74}, {0, 96});
    for (float x : {20.0f, 40.0f, 62.0f, 84.0f})
        c.FillCircle(x, 82, 2, Color::FromBytes(96, 50, 34));
    // Cheese with drips, tomato, lettuce.
    Path cheese;
    cheese.MoveTo(8, 64)
        .LineTo(102, 64)
        .LineTo(102, 72)
        .LineTo(88, 72)
        .LineTo(82, 82)
        .LineTo(76, 72)
        .LineTo(40, 72)
        .LineTo(32, 84)
        .LineTo(26, 72)
        .LineTo(8, 72)
        .Close();
    Toon(c, cheese, kYellow, 3);
    Path tomato = Path::RoundedRect(10, 57, 90, 9, 4);
    Toon(c, tomato, kRed, 3);
    Path lettuce;
    lettuce.MoveTo(4, 56);
    for (int i = 0; i < 8; ++i) {
        // Eight scallops of 12.75 run from x 4 to 106. The control point at y 66 pulls each one
        // down only half way, so the frill's lowest points are at y 61.
        float x0 = 4 + static_cast<float>(i) * 12.75f;
        lettuce.QuadTo(x0 + 6.4f, 66, x0 + 12.75f, 56);
    }
    lettuce.LineTo(104, 50).LineTo(6, 50).Close();
    Toon(c, lettuce, kLeaf, 3);
    // Top bun with seeds.
    Path top;
    top.MoveTo(6, 54)
        .CubicTo(6, 8, 104, 8, 104, 54)
        .QuadTo(104, 58, 98, 58)
        .LineTo(12, 58)
        .QuadTo(6, 58, 6, 54)
        .Close();
    c.Fill(top, Paint::Radial({40, 22}, 80,
                              {{0, Color::FromBytes(255, 210, 130)},
                               {0.5f, Color::FromBytes(236, 160, 72)},
                               {1, Color::FromBytes(190, 110, 50)}}));
    // The seed is a constant, so the layout of the sesame seeds has no input that could change
    // between bakes.
    Dice dice(7);
    for (int i = 0; i < 9; ++i) {
        // Five seeds go in the first row and four in the second, which is shifted by 7 to sit
        // between them. For i = 7 the column is 2 and the row 1, giving x = 24 + 30 + 7 = 61 and y
        // = 40 before the jitter of up to 2.
        float x = 24 + static_cast<float>(i % 5) * 15 + (i / 5) * 7.0f,
              y = 28 + static_cast<float>(i / 5) * 12;
        // The ellipse is built around the origin so that the rotation turns it on its own centre
        // before the translation moves it into place. Rotate takes degrees.
        Path seed = Transformed(Path::Ellipse(0, 0, 3.5f, 2), Xform::Translate(x, y + dice.Range(-2, 2)) *
                                                                  Xform::Rotate(dice.Range(-40, 40)));
        c.Fill(seed, kCream);
    }
    Shine(c, 38, 26, 16, 8, 0.6f);
    c.Stroke(top, 4, kInk);
}

void Dynamite(Canvas& c) {
    // The fuse is drawn before the sticks: it starts at y 34, just below the top of the middle
    // stick at y 32, so that stick hides its root.
    Path fuse;
    fuse.MoveTo(45, 34).CubicTo(44, 20, 60, 22, 58, 10);
    c.Stroke(fuse, 5, kInk);
    c.Stroke(fuse, 2.5f, kSand);
    const float tops[3] = {42, 32, 42};
    // The middle stick is drawn last to lie in front of the outer two. Sticks are 28 wide but only
    // 26 apart, so it overlaps each neighbour by 2. Its top is 10 higher, and the height of 148 -
    // top makes all three end at y 148.
    for (int i : {0, 2, 1}) {
        float x = 6 + static_cast<float>(i) * 26;
        Path stick = Path::RoundedRect(x, tops[i], 28, 148 - tops[i], 6);
        Toon(c, stick, kRed, 4, {x, 0}, {x + 28, 0});
        Shine(c, x + 8, tops[i] + 50, 3, 34, 0.7f);
        Path end = Path::Ellipse(x + 14, tops[i] + 5, 10, 3.5f);
        c.Fill(end, kSand);
        c.Stroke(end, 2, kInkSoft);
    }
    // Tape holding the bundle.
    for (float y : {64.0f, 118.0f}) {
        Path tape = Path::RoundedRect(4, y, 82, 11, 4);
        Toon(c, tape, kCharcoal, 3);
        Shine(c, 30, y + 3, 18, 2, 0.4f);
    }
    Glow(c, 59, 9, 9, kOrange);
    c.Fill(Star(59, 9, 7, 3, 6), kYellow);
}

void Phone(Canvas& c) {
    Path body = Path::RoundedRect(4, 3, 72, 144, 13);
    Toon(c, body, Color::FromBytes(70, 74, 100), 4, {4, 0}, {76, 150});
    Path screen = Path::RoundedRect(10, 17, 60, 112, 5);
    c.Fill(screen, Paint::Linear({10, 17}, {70, 129}, Color::FromBytes(120, 210, 255),
                                 Color::FromBytes(110, 90, 220)));
    // One colour for each icon in the loop below, in reading order; the loop's count of 12 and
    // this list must stay in step.
    const Color apps[] = {kRed,    kYellow, kGreen, kOrange, kPink, kTeal,
                          kPurple, kBlue,   kGold,  kLeaf,   kRed,  kSky};
    for (int i = 0; i < 12; ++i) {
        // Three columns and four rows inside the screen. Icon 7 lands in column 1, row 2, so at x
        // 33, y 72, and takes kBlue.
        float x = 15 + static_cast<float>(i % 3) * 18, y = 24 + static_cast<float>(i / 3) * 24;
        Path app = Path::RoundedRect(x, y, 13, 13, 4);
        c.Fill(app, apps[i]);
        Shine(c, x + 4, y + 3, 4, 2, 0.6f);
    }
    Path gloss = Path::Polygon({{10, 17}, {44, 17}, {10, 70}});
    Shade(c, gloss, Color(1, 1, 1, 0.18f));
    c.FillRoundedRect(30, 8, 20, 4, 2, kCharcoal);
    c.FillRoundedRect(28, 135, 24, 5, 2.5f, kSteel);
}

// The order sets the overlaps: ears and body come first so the head can cover the inner part of
// the ears and the top of the body, and the bow goes on last, across the neck.
void Bear(Canvas& c) {
    const Color fur = Color::FromBytes(196, 130, 78), furDark = Color::FromBytes(150, 92, 52);
    const Color muzzle = Color::FromBytes(246, 214, 170);
    for (float x : {29.0f, 71.0f}) { // ears
        Path ear = Path::Circle(x, 28, 10);
        Toon(c, ear, fur, 4);
        c.FillCircle(x, 28, 5, muzzle);
    }
    Path body = Path::Ellipse(50, 98, 32, 32);
    c.Fill(body, Paint::Radial({42, 84}, 44, Lighter(fur, 0.2f), furDark));
    c.Stroke(body, 4, kInk);
    c.Fill(Path::Ellipse(50, 102, 18, 18), muzzle);
    for (int side : {-1, 1}) { // arms
        // Used as a sign to mirror the arm about x = 50: for -1 it runs from x 26 to 12, for 1
        // from 74 to 88.
        float sx = static_cast<float>(side);
        Path arm = Capsule({50 + sx * 24, 84}, {50 + sx * 38, 108}, 9);
        Toon(c, arm, fur, 4);
    }
    for (float x : {30.0f, 70.0f}) { // feet
        Path foot = Path::Ellipse(x, 124, 15, 12);
        Toon(c, foot, fur, 4);
        c.Fill(Path::Ellipse(x, 126, 8, 6), muzzle);
    }
    Path head = Path::Circle(50, 50, 28);
    c.Fill(head, Paint::Radial({40, 38}, 40, Lighter(fur, 0.3f), furDark));
    Shine(c, 40, 36, 10, 7, 0.5f);
    c.Stroke(head, 4, kInk);
    Path snout = Path::Ellipse(50, 60, 13, 10);
    c.Fill(snout, muzzle);
    c.Stroke(snout, 2.5f, kInkSoft);
    c.Fill(Path::Ellipse(50, 55, 5, 3.5f), kInk);
    Path smile;
    smile.MoveTo(45, 63).QuadTo(50, 68, 55, 63);
    c.Stroke(smile, 2, kInk);
    for (float x : {39.0f, 61.0f}) {
        c.FillCircle(x, 44, 3.8f, kInk);
        c.FillCircle(x + 1.2f, 42.8f, 1.3f, kWhite);
    }
    // A little red bow.
    Path bow = Path::Polygon({{38, 72}, {50, 78}, {38, 84}});
    // Both triangles share the point (50, 78) and join one path, so the bow is painted in a single
    // pass.
    bow.Append(Path::Polygon({{62, 72}, {50, 78}, {62, 84}}));
    Toon(c, bow, kRed, 2.5f);
}

void Vine(Canvas& c) {
    // Stem and leaves first: the pot's rim sits on them.
    Path stem;
    stem.MoveTo(45, 118).CubicTo(30, 90, 62, 70, 44, 46).CubicTo(34, 32, 50, 18, 46, 8);
    c.Stroke(stem, 7, kInk);
    c.Stroke(stem, 3.5f, kGreenDark);
    // The x and y give the point where the leaf joins the stem, angle is in degrees and size is
    // the leaf's length in pixels. An angle near 200 turns the leaf to the left, one near -20
    // keeps it pointing right.
    struct Leaf {
        float x, y, angle, size;
    };
    const Leaf leaves[] = {{36, 96, 200, 22}, {54, 80, -20, 24}, {38, 58, 210, 22},
                           {52, 38, -30, 20}, {40, 20, 220, 16}, {50, 10, -40, 12}};
    for (const Leaf& l : leaves) {
        Path leaf;
        // The template is 26 long with its base at the origin, which is why the scale is size / 26
        // and why the base stays on the stem point whatever the angle. A size of 22 scales it by
        // about 0.85.
        leaf.MoveTo(0, 0).CubicTo(6, -10, 20, -10, 26, 0).CubicTo(20, 10, 6, 10, 0, 0).Close();
        Path placed = Transformed(leaf, Xform::Translate(l.x, l.y) * Xform::Rotate(l.angle) *
                                            Xform::Scale(l.size / 26.0f, l.size / 26.0f));
        Toon(c, placed, kLeaf, 3);
        // The vein goes through the same transform as its leaf, so the two must be changed
        // together. It is stroked after the transform, so the line stays 1.5 wide on small and
        // large leaves alike.
        Path vein = Transformed(Path().MoveTo(2, 0).LineTo(22, 0),
                                Xform::Translate(l.x, l.y) * Xform::Rotate(l.angle) *
                                    Xform::Scale(l.size / 26.0f, l.size / 26.0f));
        c.Stroke(vein, 1.5f, kGreenDark);
    }
    // Grapes.
    const Point grapes[] = {{62, 94}, {72, 94}, {67, 102}, {57, 102}, {62, 110}, {72, 86}};
    for (const Point& g : grapes) {
        Path grape = Path::Circle(g.x, g.y, 5.5f);
        Toon(c, grape, kPurple, 2);
        Shine(c, g.x - 2, g.y - 2, 2.5f, 2, 0.8f);
    }
    // The terracotta pot.
    Path pot = Path::Polygon({{20, 126}, {70, 126}, {64, 166}, {26, 166}});
    const Color clay = Color::FromBytes(222, 112, 70);
    Toon(c, pot, clay, 4, {20, 0}, {70, 0});
    // The rim spans y 114 to 130, covering both the pot's top edge at 126 and the foot of the stem
    // at 118, so it has to come after them.
    Path rim = Path::RoundedRect(15, 114, 60, 16, 5);
    Toon(c, rim, Lighter(clay, 0.1f), 4, {15, 0}, {75, 0});
    Shine(c, 28, 140, 4, 14, 0.5f);
}

void Bulb(Canvas& c) {
    Path glass;
    glass.MoveTo(28, 102)
        .CubicTo(28, 88, 6, 78, 6, 52)
        .CubicTo(6, 28, 22, 16, 40, 16)
        .CubicTo(58, 16, 74, 28, 74, 52)
        .CubicTo(74, 78, 52, 88, 52, 102)
        .Close();
    c.Fill(glass, Paint::Radial({40, 50}, 44,
                                {{0, Color(1, 1, 0.85f)},
                                 {0.45f, Color::FromBytes(255, 228, 110)},
                                 {1, Color::FromBytes(250, 176, 50)}}));
    Path filament;
    filament.MoveTo(33, 100)
        .LineTo(33, 62)
        .LineTo(37, 54)
        .LineTo(40, 62)
        .LineTo(43, 54)
        .LineTo(47, 62)
        .LineTo(47, 100);
    c.Stroke(filament, 2.2f, Color::FromBytes(190, 110, 40));
    Shine(c, 26, 38, 9, 13, 0.9f);
    c.Stroke(glass, 4, kInk);
    // The screw base.
    Path base = Path::RoundedRect(26, 100, 28, 32, 5);
    Toon(c, base, kSteel, 4, {26, 0}, {54, 0});
    for (float y : {108.0f, 116.0f, 124.0f})
        Shade(c, Path::Rect(26, y, 28, 2.5f), kGreyDark.WithAlpha(0.7f));
    Path tip = Path::RoundedRect(33, 130, 14, 7, 3);
    Toon(c, tip, kCharcoal, 3);
}

void Barrel(Canvas& c) {
    Path b;
    b.MoveTo(22, 40)
        .CubicTo(4, 70, 4, 120, 22, 156)
        .LineTo(108, 156)
        .CubicTo(126, 120, 126, 70, 108, 40)
        .Close();
    c.Fill(b, Paint::Linear({6, 0}, {124, 0},
                            {{0, kWoodDark}, {0.3f, kWoodLight}, {0.6f, kWood}, {1, kWoodDeep}}));
    for (float x : {40.0f, 65.0f, 90.0f}) { // staves
        Path stave;
        // Staves bow outwards in proportion to their distance from the centre line at 65. The one
        // at x = 40 has its ends at 37.5 and its control at 31.25, so its middle reaches about
        // 34.4; the one at 65 stays straight.
        stave.MoveTo(x + (x - 65) * 0.1f, 44).QuadTo(x + (x - 65) * 0.35f, 98, x + (x - 65) * 0.1f, 154);
        c.Stroke(stave, 2.5f, kWoodDeep.WithAlpha(0.7f));
    }
    for (float y : {62.0f, 128.0f}) { // hoops
        // Hoops run the full 130 width, beyond the barrel's curved sides, and like the pin's
        // stripes depend on Shade to fit them. They need the barrel fill underneath.
        Path hoop = Path::RoundedRect(0, y, 130, 12, 4);
        Shade(c, hoop, kSteel);
        Shade(c, Path::Rect(0, y + 8, 130, 4), kGreyDark.WithAlpha(0.8f));
        Shade(c, Path::Rect(0, y + 1, 130, 2), Color(1, 1, 1, 0.8f));
    }
    // A flame badge: this barrel starts the rush.
    Path flame;
    flame.MoveTo(65, 78)
        .CubicTo(80, 92, 84, 104, 78, 114)
        .CubicTo(74, 120, 56, 120, 52, 114)
        .CubicTo(46, 104, 52, 94, 58, 88)
        .CubicTo(58, 96, 62, 98, 64, 96)
        .CubicTo(66, 90, 62, 84, 65, 78)
        .Close();
    Toon(c, flame, kOrange, 3, {65, 78}, {65, 120});
    Path core = Path::Ellipse(65, 108, 7, 9);
    c.Fill(core, kYellow);
    Shine(c, 34, 96, 7, 40, 0.55f);
    c.Stroke(b, 4, kInk);
    // Drawn after the barrel's outline so that it covers the straight top edge at y 40.
    Path lid = Path::Ellipse(65, 40, 44, 9);
    Toon(c, lid, kWoodLight, 4);
    c.Fill(Path::Ellipse(65, 40, 36, 6), kWood);
    // Bonus glints.
    c.Fill(Star(30, 78, 7, 2.5f, 4, 0), Color(1, 1, 1, 0.95f));
    c.Fill(Star(100, 140, 5, 1.8f, 4, 0), Color(1, 1, 1, 0.9f));
}

void Cup(Canvas& c) {
    for (int side : {-1, 1}) { // handles
        float sx = static_cast<float>(side);
        Path handle;
        // Handles start and end inside the bowl's area, and the bowl painted later hides those
        // ends. The sign sx mirrors the curve about x = 65.
        handle.MoveTo(65 + sx * 44, 26).CubicTo(65 + sx * 66, 22, 65 + sx * 66, 76, 65 + sx * 36, 92);
        c.Stroke(handle, 14, kInk);
        c.Stroke(handle, 7, kGold);
    }
    Path base = Path::RoundedRect(30, 146, 70, 22, 5);
    Toon(c, base, Color::FromBytes(140, 70, 50), 4, {0, 146}, {0, 168});
    c.Fill(Path::RoundedRect(44, 152, 42, 10, 3), kGold);
    Path stem = Path::Polygon({{56, 112}, {74, 112}, {80, 148}, {50, 148}});
    Toon(c, stem, kGold, 4, {50, 0}, {80, 0});
    Path bowl;
    bowl.MoveTo(10, 12)
        .LineTo(120, 12)
        .CubicTo(120, 80, 100, 116, 65, 118)
        .CubicTo(30, 116, 10, 80, 10, 12)
        .Close();
    c.Fill(bowl,
           Paint::Linear(
               {10, 0}, {120, 0},
               {{0, kGoldDark}, {0.28f, Color::FromBytes(255, 236, 140)}, {0.5f, kGold}, {1, kGoldDark}}));
    Path star = Star(65, 58, 22, 10);
    Toon(c, star, Color::FromBytes(255, 245, 190), 3);
    Shine(c, 32, 46, 7, 26, 0.8f);
    c.Stroke(bowl, 4, kInk);
    // Covers y 6 to 18, hiding the bowl's outlined top edge at y 12, so it follows the bowl's
    // stroke.
    Path rim = Path::RoundedRect(6, 6, 118, 12, 6);
    Toon(c, rim, Color::FromBytes(255, 220, 90), 4);
    c.Fill(Star(104, 88, 7, 2.5f, 4, 0), kWhite);
}

void Bomb(Canvas& c) {
    Path fuse;
    fuse.MoveTo(92, 44).CubicTo(100, 30, 96, 22, 108, 14);
    c.Stroke(fuse, 6, kInk);
    c.Stroke(fuse, 3, kSand);
    Path ball = Path::Circle(62, 94, 52);
    c.Fill(ball, Paint::Radial({44, 74}, 76,
                               {{0, Color::FromBytes(110, 110, 140)},
                                {0.45f, kCharcoal},
                                {1, Color::FromBytes(22, 20, 30)}}));
    Shine(c, 42, 70, 18, 12, 0.6f);
    Shine(c, 36, 66, 6, 4, 0.9f);
    c.Stroke(ball, 4, kInk);
    // The cap is centred on the origin so that it tilts by 40 degrees about its own middle, then
    // moves to (88, 48). Coming after the fuse and the ball, it hides the joint between them.
    Path cap =
        Transformed(Path::RoundedRect(-14, -10, 28, 20, 4), Xform::Translate(88, 48) * Xform::Rotate(40));
    Toon(c, cap, kSteel, 4, {76, 38}, {100, 60});
    // A cheeky red band with a star: this bomb turns the lane into bomb mode.
    Path band = Path::Ellipse(62, 108, 40, 12);
    Shade(c, band, kRed.WithAlpha(0.9f));
    c.Fill(Star(62, 108, 9, 4), kYellow);
    Glow(c, 110, 13, 12, kOrange);
    c.Fill(Star(110, 13, 9, 4, 6), kYellow);
    c.Fill(Star(22, 120, 5, 1.8f, 4, 0), Color(1, 1, 1, 0.9f));
}

using DrawFn = void (*)(Canvas&);
// The position in this table is the kind number, so the order must match the catalogue's names and
// shapes. Too many entries will not compile, but too few leave null pointers that DrawSkittle
// would call, so a new kind needs its painter added here at the same index.
constexpr DrawFn kDraw[ArtCatalog::kSkittleKinds] = {Bowling, Bottle, Melon, Bank,   Burger, Dynamite, Phone,
                                                     Bear,    Vine,   Bulb,  Barrel, Cup,    Bomb};

// A plush toy does not crack, it tears: stitched-up seams, and at the second stage a rip with
// the stuffing showing.
void Tears(Canvas& c, int stage, int variant) {
    Dice dice(static_cast<std::uint32_t>(200 + stage * 4 + variant));
    c.SetBlend(Blend::Atop);
    const int seams = stage == 0 ? 1 : 2;
    for (int i = 0; i < seams; ++i) {
        // Variant 0 puts its first seam in the upper range and variant 1 in the lower, and a
        // second seam takes the other range. The dice calls run in the written order, so swapping
        // or adding one changes the look of the seams.
        const float x0 = dice.Range(30, 70),
                    y0 = (variant == 0) == (i == 0) ? dice.Range(30, 56) : dice.Range(86, 110);
        // This angle is in radians, unlike the degrees given to Rotate. The seam is centred on x0,
        // y0, with half its length on either side.
        const float angle = dice.Range(-0.6f, 0.6f), len = dice.Range(22, 30);
        const Point a{x0 - std::cos(angle) * len / 2, y0 - std::sin(angle) * len / 2};
        const Point b{x0 + std::cos(angle) * len / 2, y0 + std::sin(angle) * len / 2};
        c.Stroke(Path().MoveTo(a.x, a.y).LineTo(b.x, b.y), 2.5f, kInk);
        // A vector 5 long at right angles to the seam. Each of the five stitches extends by it
        // both ways, making them 10 long at 0, 25, 50, 75 and 100 percent of the seam.
        const float nx = -std::sin(angle) * 5, ny = std::cos(angle) * 5;
        for (int k = 0; k <= 4; ++k) {
            const float t = static_cast<float>(k) / 4;
            const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            c.Stroke(Path().MoveTo(p.x - nx, p.y - ny).LineTo(p.x + nx, p.y + ny), 2.2f, kInk);
        }
    }
    if (stage == 1) {
        // Variant 0 tears the belly and variant 1 the head.
        const float x = variant == 0 ? 62.0f : 38.0f, y = variant == 0 ? 96.0f : 50.0f;
        Path rip = Path::Polygon({{x - 12, y - 4},
                                  {x - 4, y - 10},
                                  {x + 2, y - 5},
                                  {x + 10, y - 9},
                                  {x + 12, y + 2},
                                  {x + 3, y + 9},
                                  {x - 8, y + 7}});
        c.Fill(rip, kCream);
        for (const Point& puff : {Point{x - 4, y - 1}, Point{x + 5, y + 2}})
            c.Fill(Path::Circle(puff.x, puff.y, 5), Color::FromBytes(255, 252, 240));
        c.Stroke(rip, 3, kInk);
    }
    // The blend mode is canvas state, so it is set back to Over; otherwise whatever is drawn next
    // would be limited to pixels that are already painted.
    c.SetBlend(Blend::Over);
}

// A star fracture from an impact point, painted only onto the skittle; stage 1 adds longer rays
// and a chipped edge.
void Cracks(Canvas& c, int kind, int stage, int variant) {
    // The plush kind is recognised by its catalogue name, not its number. Renaming it there would
    // silently give it the hard star fracture instead.
    if (ArtCatalog::kSkittleKindNames[kind] == "bear") {
        Tears(c, stage, variant);
        return;
    }
    const ArtCatalog::SkittleShape& shape = ArtCatalog::Skittle(kind);
    const float w = static_cast<float>(shape.size.width), h = static_cast<float>(shape.size.height);
    // Seeds do not collide as long as variant stays below 4 and stage below 4: kind 2, stage 1,
    // variant 1 gives 32 + 4 + 1 + 1 = 38. Because only the arguments feed it, a direct draw and a
    // bake start from the same seed.
    Dice dice(static_cast<std::uint32_t>(kind * 16 + stage * 4 + variant + 1));
    // The impact point is kept to the middle 30 percent of the width. Variant 0 hits at 30 to 50
    // percent of the height from the top, variant 1 at 55 to 70 percent, so the two never share a
    // spot.
    const float ix = w * dice.Range(0.35f, 0.65f),
                iy = h * dice.Range(variant == 0 ? 0.3f : 0.55f, variant == 0 ? 0.5f : 0.7f);
    const int rays = stage == 0 ? 3 : 6;
    // Scaled by the shorter side so that cracks suit narrow and wide skittles. With a shorter side
    // of 100, stage 0 reaches 28 in four steps of 7, each varied by 30 percent, so a ray's path is
    // 19.6 to 36.4 long.
    const float reach = (stage == 0 ? 0.28f : 0.45f) * std::min(w, h);
    c.SetBlend(Blend::Atop);
    for (int r = 0; r < rays; ++r) {
        // Rays are evenly spaced and then shifted by up to 0.3 of the gap. Three rays are 120
        // degrees apart and move by at most 36, so neighbours keep at least 48 degrees between
        // their base directions.
        float angle = (static_cast<float>(r) + dice.Range(-0.3f, 0.3f)) * 2 * std::numbers::pi_v<float> /
                      static_cast<float>(rays);
        Path crack;
        crack.MoveTo(ix, iy);
        float x = ix, y = iy;
        const int steps = 4;
        for (int s = 1; s <= steps; ++s) {
            // Each step strays from the ray's base angle, not from the previous step, which makes
            // the crack jagged without letting it curl back.
            float a = angle + dice.Range(-0.5f, 0.5f);
            float len = reach / steps * dice.Range(0.7f, 1.3f);
            x += std::cos(a) * len;
            y += std::sin(a) * len;
            crack.LineTo(x, y);
        }
        c.Stroke(crack, stage == 0 ? 3.0f : 3.8f, kInk);
        // A thin pale copy shifted down and right gives the crack a lit edge.
        c.Stroke(Transformed(crack, Xform::Translate(1.2f, 1.2f)), 1.2f, Color(1, 1, 1, 0.45f));
    }
    if (stage == 1) {
        // A chip knocked out of the rim, its new edge inked.
        const ArtCatalog::Offset edge = shape.collider.points[variant == 0 ? 3 : 6];
        // Collider points are measured from the bottom centre with y upwards, while the canvas
        // starts at the top left with y downwards. On a 100 by 150 picture, the point (30, 40)
        // becomes (80, 110).
        const float ex = w / 2 + edge.x, ey = h - edge.y;
        const float inward = edge.x > 0 ? -1.0f : 1.0f;
        // Two corners lie 6 outside the collider point and two lie 4 and 14 inside it, so the cut
        // breaks through the rim. For a right-hand point at x 80 the corners are at 86, 66, 76 and
        // 86.
        Path chip = Path::Polygon({{ex - inward * 6, ey - 12},
                                   {ex + inward * 14, ey - 2},
                                   {ex + inward * 4, ey + 10},
                                   {ex - inward * 6, ey + 14}});
        c.SetBlend(Blend::Erase);
        c.Fill(chip, Color::White());
        // The switch back to Atop has to follow the erase: the stroke then only marks pixels that
        // remain, so the ink lies along the new edge and leaves the hole empty.
        c.SetBlend(Blend::Atop);
        c.Stroke(chip, 4, kInk);
    }
    c.SetBlend(Blend::Over);
}

} // namespace

// The kind is used as an index without a check, so it must be from 0 to kSkittleKinds - 1. A
// negative crackStage leaves the picture intact and variant is then ignored.
void DrawSkittle(Canvas& c, int kind, int crackStage, int variant) {
    kDraw[kind](c);
    if (crackStage >= 0) Cracks(c, kind, crackStage, variant);
}

// Returns one job per kind and paints nothing itself; the drawing happens when a job is called.
// Each job captures its kind by value and creates its own canvases, so it does not depend on the
// loop or on another job's picture.
BakeJobs SkittleJobs() {
    BakeJobs out;
    for (int kind = 0; kind < ArtCatalog::kSkittleKinds; ++kind)
        out.push_back([kind] {
            const ArtCatalog::Pivot pivot = ArtCatalog::kSkittlePivot;
            const ArtCatalog::Size size = ArtCatalog::Skittle(kind).size;
            const std::string base = "skittle/" + std::string(ArtCatalog::kSkittleKindNames[kind]) + "/";
            // The cracked sprites share the intact one's size and pivot, so swapping one for
            // another does not shift the skittle. Names come out like skittle/bear/intact or
            // skittle/bear/crack1_0.
            auto sprite = [&](const std::string& name, const Canvas& c) {
                return std::make_shared<const Engine::Sprite>(base + name, c.ToSurface(), pivot.x, pivot.y);
            };
            Canvas intact(size.width, size.height);
            DrawSkittle(intact, kind);
            SpriteList sprites{sprite("intact", intact)};
            // The list holds the intact sprite first, then the stages in order with their variants
            // inside, giving 1 + kCrackStages * kCrackVariants entries.
            for (int stage = 0; stage < ArtCatalog::kCrackStages; ++stage)
                for (int variant = 0; variant < ArtCatalog::kCrackVariants; ++variant) {
                    // Each version starts from the intact picture, so damage does not build up
                    // from one to the next and the base artwork is drawn only once per job.
                    Canvas cracked = intact;
                    Cracks(cracked, kind, stage, variant);
                    sprites.push_back(
                        sprite("crack" + std::to_string(stage) + "_" + std::to_string(variant), cracked));
                }
            return sprites;
        });
    return out;
}

} // namespace ProjectApp::Art
