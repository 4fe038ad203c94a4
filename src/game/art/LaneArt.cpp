/*
 * Draws the parts of the lane: five backgrounds, the floor, the gates with their mask, the door,
 * the ball machine and a hanging board. LaneJobs turns each into a bake job with its size and
 * pivot from ArtCatalog. One routine, Background, serves all five scenes; it picks a Scene by
 * index and hands it to WindowView and Bunting. Gates and Mask both take their shape from Opening,
 * so the hole and the mask stay aligned. Most geometry is in fixed pixels and painted back to
 * front, so a changed catalogue size needs matching changes here.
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
using Engine::Art::FillRule;

// The colours and switches that tell one background from another. night replaces the clouds with
// stars and draws sun as a crescent moon. sea turns the hills into flat bands, with hillFar as the
// water and hillNear as the sand. pines is only looked at when sea is false. trim also colours the
// woodwork outside the windows.
struct Scene {
    Color wallTop, wallBottom, trim, skyTop, skyBottom, hillFar, hillNear, sun;
    bool night, sea, pines;
};
// The row order fixes the sprite number: row 2, night, becomes lane/bg_2. Rows are filled by
// position, eight colours in the declared order and then night, sea and pines.
constexpr Scene kScenes[ArtCatalog::kLaneBackgrounds] = {
    // sunny day
    {Color::FromBytes(255, 218, 176), Color::FromBytes(246, 184, 138), Color::FromBytes(214, 110, 80),
     Color::FromBytes(110, 196, 255), Color::FromBytes(206, 240, 255), Color::FromBytes(140, 210, 120),
     Color::FromBytes(90, 180, 90), Color::FromBytes(255, 226, 90), false, false, false},
    // sunset
    {Color::FromBytes(226, 188, 236), Color::FromBytes(192, 150, 214), Color::FromBytes(130, 80, 170),
     Color::FromBytes(255, 130, 130), Color::FromBytes(255, 214, 140), Color::FromBytes(200, 120, 160),
     Color::FromBytes(150, 90, 150), Color::FromBytes(255, 170, 80), false, false, false},
    // night
    {Color::FromBytes(84, 96, 160), Color::FromBytes(58, 64, 124), Color::FromBytes(240, 190, 90),
     Color::FromBytes(24, 30, 84), Color::FromBytes(70, 70, 150), Color::FromBytes(50, 80, 120),
     Color::FromBytes(34, 60, 96), Color::FromBytes(255, 246, 200), true, false, false},
    // forest
    {Color::FromBytes(190, 236, 204), Color::FromBytes(146, 206, 176), Color::FromBytes(60, 140, 110),
     Color::FromBytes(150, 220, 255), Color::FromBytes(226, 250, 255), Color::FromBytes(110, 190, 120),
     Color::FromBytes(50, 140, 80), Color::FromBytes(255, 236, 120), false, false, true},
    // beach
    {Color::FromBytes(255, 238, 196), Color::FromBytes(244, 212, 160), Color::FromBytes(50, 170, 190),
     Color::FromBytes(80, 196, 245), Color::FromBytes(190, 240, 255), Color::FromBytes(70, 190, 210),
     Color::FromBytes(250, 220, 150), Color::FromBytes(255, 230, 100), false, true, false},
};

// Draws one arched window; x, y, w and h are its box and index its place in the row. The arch's
// control points lie above y, but the curve peaks at y + 0.035 w, about 6 pixels below y for w =
// 180. The frame is the same outline enlarged about the middle of its bottom edge, so it grows
// sideways and upwards while its foot stays on the same line.
void WindowView(Canvas& c, const Scene& s, float x, float y, float w, float h, int index) {
    Path opening;
    opening.MoveTo(x, y + h)
        .LineTo(x, y + w / 2)
        .CubicTo(x, y - w * 0.12f, x + w, y - w * 0.12f, x + w, y + w / 2)
        .LineTo(x + w, y + h)
        .Close();
    // Frame shadow and frame.
    c.Fill(Transformed(opening, Xform::Translate(x + w / 2, y + h) * Xform::Scale(1.16f, 1.08f) *
                                    Xform::Translate(-(x + w / 2), -(y + h))),
           Darker(s.trim, 0.1f));
    // The sky covers the middle of the enlarged frame and leaves a rim: 0.16 of the half width, or
    // 14.4 pixels a side for w = 180.
    c.Fill(opening, Paint::Linear({0, y}, {0, y + h}, s.skyTop, s.skyBottom));
    // Seeds 3, 10 and 17 make the three windows differ. The seed does not depend on the scene, so
    // the clouds sit in the same places in all the daytime backgrounds.
    Dice dice(static_cast<std::uint32_t>(index * 7 + 3));
    if (s.night) {
        for (int i = 0; i < 14; ++i)
            c.Fill(Star(x + dice.Range(10, w - 10), y + dice.Range(20, h * 0.6f), dice.Range(2, 4), 1, 4, 0),
                   Color(1, 1, 0.9f, 0.9f));
        // Only the middle window shows the moon, and below the sun, so that the row looks out on a
        // single sky.
        if (index == 1) {
            c.FillCircle(x + w * 0.6f, y + h * 0.32f, 22, s.sun);
            // A disc in the sky's top colour, shifted right and up, covers part of the moon and
            // leaves a crescent.
            c.FillCircle(x + w * 0.6f + 10, y + h * 0.32f - 6, 20, s.skyTop);
        }
    } else {
        if (index == 1) Glow(c, x + w * 0.65f, y + h * 0.35f, 44, s.sun);
        if (index == 1) c.FillCircle(x + w * 0.65f, y + h * 0.35f, 20, s.sun);
        for (int i = 0; i < 2; ++i) { // clouds
            // A cloud reaches 27 to either side of cx (an offset of 16 plus a radius of 11), so
            // the margin of 30 keeps it between the window's left and right edges.
            float cx = x + dice.Range(30, w - 30), cy = y + dice.Range(40, h * 0.45f);
            for (int k = 0; k < 3; ++k)
                c.FillCircle(cx - 16 + static_cast<float>(k) * 16, cy - (k == 1 ? 6.0f : 0.0f),
                             k == 1 ? 15.0f : 11.0f, Color(1, 1, 1, 0.92f));
        }
    }
    if (s.sea) {
        c.Fill(Path::Rect(x, y + h * 0.62f, w, h * 0.2f), s.hillFar);
        c.Fill(Path::Rect(x, y + h * 0.62f, w, 3), Color(1, 1, 1, 0.6f));
        // The sand starts at 0.8 h while the water runs on to 0.82 h; the overlap avoids a seam
        // between them.
        c.Fill(Path::Rect(x, y + h * 0.8f, w, h * 0.2f), s.hillNear);
    } else {
        // Both hills run down to the window's bottom edge, so the near one, drawn second, simply
        // covers the foot of the far one.
        Path far;
        far.MoveTo(x, y + h)
            .LineTo(x, y + h * 0.7f)
            .QuadTo(x + w * 0.3f, y + h * 0.5f, x + w * 0.6f, y + h * 0.68f)
            .QuadTo(x + w * 0.85f, y + h * 0.58f, x + w, y + h * 0.62f)
            .LineTo(x + w, y + h)
            .Close();
        c.Fill(far, s.hillFar);
        Path near;
        near.MoveTo(x, y + h)
            .LineTo(x, y + h * 0.84f)
            .QuadTo(x + w * 0.5f, y + h * 0.7f, x + w, y + h * 0.86f)
            .LineTo(x + w, y + h)
            .Close();
        c.Fill(near, s.hillNear);
        if (s.pines)
            for (int i = 0; i < 4; ++i) {
                // Four trees spread evenly between margins of 24, 44 apart for w = 180. The near
                // ridge is never lower than 0.86 h, so trees based at that height stand on the
                // hill and do not float.
                float tx = x + 24 + static_cast<float>(i) * (w - 48) / 3, base = y + h * 0.86f;
                c.Fill(Path::Polygon({{tx - 16, base}, {tx, base - 56}, {tx + 16, base}}),
                       Darker(s.hillNear, 0.3f));
            }
    }
    // Mullions and sill.
    c.Stroke(Path().MoveTo(x + w / 2, y - w * 0.03f).LineTo(x + w / 2, y + h), 8, s.trim);
    c.Stroke(Path().MoveTo(x, y + h * 0.45f).LineTo(x + w, y + h * 0.45f), 8, s.trim);
    // Stroked after the bars so that the wide trim line hides their side ends; the thin ink line
    // then runs along its middle.
    c.Stroke(opening, 10, s.trim);
    c.Stroke(opening, 3, kInk.WithAlpha(0.6f));
    Shade(c, Path::Polygon({{x + 10, y + h}, {x + 40, y + h}, {x + w - 20, y + 20}, {x + w - 50, y + 20}}),
          Color(1, 1, 1, 0.12f));
    // The sill overhangs the opening by 16 on both sides and comes last, covering the lower ends
    // of the bars and the frame.
    Path sill = Path::RoundedRect(x - 16, y + h - 4, w + 32, 14, 5);
    Toon(c, sill, Lighter(s.trim, 0.15f), 3);
}

// A cornice along the ceiling with a string of party flags sagging under it.
void Bunting(Canvas& c, const Scene& s) {
    c.Fill(Path::Rect(0, 0, 1080, 14), Darker(s.trim, 0.1f));
    c.Fill(Path::Rect(0, 11, 1080, 4), Lighter(s.trim, 0.3f));
    const Color flags[] = {kRed, kYellow, kTeal, kPink, kOrange, kGreen};
    // Six spans of 180 fill the width of 1080 exactly.
    const float span = 180;
    for (int seg = 0; seg < 6; ++seg) {
        const float x0 = static_cast<float>(seg) * span, sag = 26;
        // A parabola that is zero at both ends and equals sag in the middle: y goes from 16 to 42
        // and back to 16, so neighbouring spans join without a step.
        auto at = [&](float t) { return Point{x0 + t * span, 16 + 4 * sag * t * (1 - t)}; };
        Path string;
        for (int k = 0; k <= 12; ++k) {
            Point p = at(static_cast<float>(k) / 12);
            if (k == 0)
                string.MoveTo(p.x, p.y);
            else
                string.LineTo(p.x, p.y);
        }
        c.Stroke(string, 2.5f, kInkSoft);
        for (int f = 0; f < 5; ++f) {
            // Flag corners are taken from the string itself, so the top edges follow the sag. Flag
            // 0 runs from t = 0.107 to 0.25 and flag 4 ends at 0.964; each is about 26 wide with
            // gaps of about 6.
            const Point a = at((static_cast<float>(f) + 0.6f) / 5.6f),
                        b = at((static_cast<float>(f) + 1.4f) / 5.6f);
            Path flag = Path::Polygon({a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 26}});
            // The colours shift by one per span. A span ends on seg + 4 and the next begins on seg
            // + 1, which differ modulo 6, so the same colour does not meet at a join.
            Toon(c, flag, flags[(seg + f) % 6], 2.5f);
        }
    }
}

// index must be below kLaneBackgrounds, as the table lookup is unchecked. The order matters: wall,
// windows, flags, emblems, then the panelling that covers the wall's lower part.
void Background(Canvas& c, int index) {
    const Scene& s = kScenes[index];
    c.Fill(Path::Rect(0, 0, 1080, 330), Paint::Linear({0, 0}, {0, 330}, s.wallTop, s.wallBottom));
    for (int i = 0; i < 27; ++i) // wallpaper stripes
        c.Fill(Path::Rect(static_cast<float>(i) * 40 + 12, 0, 16, 250), Color(1, 1, 1, 0.08f));
    // The windows are centred at 180, 540 and 900, where the flag strings are tied at their
    // highest, so the flags hang lowest beside the windows. The emblems at 360 and 720 fall midway
    // between windows.
    const float wx[] = {90, 450, 810};
    for (int i = 0; i < 3; ++i)
        WindowView(c, s, wx[i], 54, 180, 168, i);
    Bunting(c, s);
    // Pin emblems between the windows.
    for (float ex : {360.0f, 720.0f}) {
        c.FillCircle(ex, 120, 38, Darker(s.trim, 0.1f));
        c.FillCircle(ex, 120, 32, kCream);
        Path pin;
        pin.MoveTo(ex, 94)
            .CubicTo(ex + 8, 94, ex + 8, 106, ex + 5, 112)
            .CubicTo(ex + 14, 124, ex + 12, 142, ex + 6, 146)
            .LineTo(ex - 6, 146)
            .CubicTo(ex - 12, 142, ex - 14, 124, ex - 5, 112)
            .CubicTo(ex - 8, 106, ex - 8, 94, ex, 94)
            .Close();
        Toon(c, pin, kWhite, 3, {ex - 12, 0}, {ex + 12, 0});
        Shade(c, Path::Rect(ex - 10, 108, 20, 4), kRed);
        c.Stroke(Path::Circle(ex, 120, 38), 4, kInk.WithAlpha(0.7f));
    }
    // Wainscot panels along the bottom.
    c.Fill(Path::Rect(0, 250, 1080, 80),
           Paint::Linear({0, 250}, {0, 330}, Darker(s.trim, 0.05f), Darker(s.trim, 0.3f)));
    // Nine panels at a pitch of 120 fill the width, each 92 wide with 14 free on both sides.
    for (int i = 0; i < 9; ++i) {
        Path panel = Path::RoundedRect(static_cast<float>(i) * 120 + 14, 266, 92, 52, 8);
        c.Fill(panel, Lighter(s.trim, 0.12f));
        c.Stroke(panel, 3, Darker(s.trim, 0.35f));
    }
    // The rail covers y = 244 to 256 and so hides the line at 250 where the stripes stop and the
    // panelling begins.
    c.Fill(Path::Rect(0, 244, 1080, 12), Lighter(s.trim, 0.25f));
    c.Stroke(Path().MoveTo(0, 256).LineTo(1080, 256), 3, kInk.WithAlpha(0.5f));
}

// The top 72 pixels are the boards, seen as four rows of 18; the 23 below them are the front edge
// of the alley.
void Floor(Canvas& c) {
    c.Fill(Path::Rect(0, 0, 1080, 72), Paint::Linear({0, 0}, {0, 72}, kWoodLight, kWood));
    Dice dice(5);
    for (int row = 0; row < 4; ++row) {
        float y = static_cast<float>(row) * 18;
        c.Fill(Path::Rect(0, y + 16, 1080, 2), kWoodDark.WithAlpha(0.45f));
        // Odd rows start half a board later, so the joints are staggered as in a laid floor; the
        // jitter of up to 10 keeps them from looking ruled.
        float offset = static_cast<float>(row % 2) * 90;
        for (float x = offset; x < 1080; x += 180)
            c.Fill(Path::Rect(x + dice.Range(-10, 10), y, 2, 16), kWoodDark.WithAlpha(0.35f));
    }
    for (float x : {120.0f, 420.0f, 760.0f}) // varnish reflections
        c.Fill(Path::Polygon({{x, 72}, {x + 70, 72}, {x + 110, 0}, {x + 40, 0}}), Color(1, 1, 1, 0.13f));
    c.Fill(Path::Rect(0, 0, 1080, 4), Color(1, 1, 0.95f, 0.8f));
    // Aiming arrows.
    for (int i = 0; i < 5; ++i) {
        float x = 340 + static_cast<float>(i) * 40, y = 36;
        c.Fill(Path::Polygon({{x, y - 8}, {x + 14, y}, {x, y + 8}}), kRed.WithAlpha(0.6f));
    }
    // The alley's front edge.
    c.Fill(Path::Rect(0, 72, 1080, 23), Paint::Linear({0, 72}, {0, 95}, kWoodDark, kWoodDeep));
    c.Fill(Path::Rect(0, 74, 1080, 3), Color(1, 1, 1, 0.18f));
    c.Stroke(Path().MoveTo(0, 72).LineTo(1080, 72), 3, kInk);
}

// The gateway, centred on x = 180. It rises kGatesInnerHeight above y = 300, where the pillar
// bases end, and goes on 20 below that. The hole, its trim and the mask all use this path, so
// change the shape here and not in one of them.
Path Opening() {
    const float half = ArtCatalog::kGatesInnerHalfWidth, top = 300 - ArtCatalog::kGatesInnerHeight;
    return Path::RoundedRect(180 - half, top, 2 * half, 300 - top + 20, 44);
}

void Gates(Canvas& c) {
    Path frame = Path::RoundedRect(2, 2, 356, 320, 30);
    frame.Append(Opening());
    // The opening lies inside the frame, so under the even-odd rule its area counts as crossed
    // twice and stays empty. A plain fill could paint the gateway shut.
    c.Fill(frame, Paint::Linear({0, 0}, {360, 0}, {{0, kRedDark}, {0.2f, kRed}, {0.8f, kRed}, {1, kRedDark}}),
           FillRule::EvenOdd);
    // Gold trim and pillar bases.
    c.SetBlend(Engine::Art::Blend::Atop);
    // These bands run the full width, across the gateway too. The Atop blend lets them colour only
    // pixels the frame has already painted, which keeps the hole clear; Over must be restored
    // before the trim and lights.
    c.Fill(Path::Rect(0, 262, 360, 38), Darker(kRed, 0.3f));
    c.Fill(Path::Rect(0, 258, 360, 5), kGold);
    c.Fill(Path::Rect(0, 6, 360, 5), Color(1, 1, 1, 0.35f));
    c.SetBlend(Engine::Art::Blend::Over);
    c.Stroke(Opening(), 6, kGold);
    c.Stroke(Opening(), 2.5f, kInk);
    c.Stroke(Path::RoundedRect(2, 2, 356, 320, 30), 4, kInk);
    // Marquee lights.
    for (int i = 0; i < 11; ++i) {
        float x = 30 + static_cast<float>(i) * 30;
        // Lamp 5 would be at x = 180, where the star is drawn.
        if (i == 5) continue;
        Glow(c, x, 20, 10, kYellow, 0.8f);
        c.FillCircle(x, 20, 4.5f, Color(1, 1, 0.85f));
    }
    for (int i = 0; i < 7; ++i)
        for (float x : {15.0f, 345.0f}) {
            float y = 60 + static_cast<float>(i) * 30;
            Glow(c, x, y, 9, kYellow, 0.8f);
            c.FillCircle(x, y, 4, Color(1, 1, 0.85f));
        }
    Path star = Star(180, 22, 20, 9);
    Toon(c, star, kYellow, 3);
}

// The same opening as a flat white shape. LaneJobs gives it the size and pivot of the gates, so
// the two line up when placed at the same point.
void Mask(Canvas& c) {
    c.Fill(Opening(), Color::White());
}

void Door(Canvas& c) {
    const Color slat = Color::FromBytes(178, 168, 196);
    c.Fill(Path::Rect(0, 0, 1080, 425), Darker(slat, 0.3f));
    // Slats are 26 high at a pitch of 28, and the dark backing shows through the 2 pixel gaps. The
    // last one starts at 380 and runs to 406; the hazard bar, drawn later from 392, covers its
    // lower part.
    for (float y = 44; y < 392; y += 28) {
        Path s = Path::Rect(24, y, 1032, 26);
        c.Fill(s, Paint::Linear({0, y}, {0, y + 26}, Lighter(slat, 0.3f), Darker(slat, 0.15f)));
        c.Fill(Path::Rect(24, y + 24, 1032, 2), kInk.WithAlpha(0.35f));
    }
    // Housing, side rails, hazard bar.
    Path housing = Path::RoundedRect(0, 0, 1080, 46, 10);
    Toon(c, housing, Color::FromBytes(120, 100, 150), 4, {0, 0}, {0, 46});
    for (float x : {0.0f, 1056.0f})
        c.Fill(Path::Rect(x, 40, 24, 360), Paint::Linear({x, 0}, {x + 24, 0}, kGreyDark, kCharcoal));
    c.Fill(Path::Rect(0, 392, 1080, 33), kYellow);
    c.SetBlend(Engine::Art::Blend::Atop);
    for (int i = 0; i < 40; ++i) {
        // Each stripe is 28 wide and repeats every 56, giving equal yellow and dark bands. The
        // first starts left of the canvas so that the slant leaves no bare corner.
        float x = static_cast<float>(i) * 56 - 40;
        c.Fill(Path::Polygon({{x, 425}, {x + 28, 425}, {x + 56, 392}, {x + 28, 392}}), kCharcoal);
    }
    c.SetBlend(Engine::Art::Blend::Over);
    c.Stroke(Path::Rect(2, 392, 1076, 31), 4, kInk);
    c.Stroke(Path::Rect(2, 2, 1076, 421), 4, kInk);
    // A big padlock hanging from the middle slat.
    c.FillCircle(540, 140, 82, Color(0, 0, 0, 0.12f));
    Path shackle;
    shackle.MoveTo(505, 140).LineTo(505, 110).CubicTo(505, 62, 575, 62, 575, 110).LineTo(575, 140);
    // The same path stroked twice: the ink is 28 wide and the steel 16, which leaves an outline of
    // 6 on both sides.
    c.Stroke(shackle, 28, kInk);
    c.Stroke(shackle, 16, kSteel);
    // Drawn after the shackle, whose ends at y = 140 disappear behind the body's top edge at 128.
    Path body = Path::RoundedRect(478, 128, 124, 96, 20);
    Toon(c, body, kGold, 5, {478, 128}, {478, 224});
    c.FillCircle(540, 166, 11, kInk);
    c.Fill(Path::RoundedRect(535, 168, 10, 28, 4), kInk);
    Shine(c, 506, 146, 16, 8, 0.7f);
}

void BallMachine(Canvas& c) {
    // The height of the mouth follows the catalogue's exit point, measured up from y = 170, so a
    // larger exit y raises the arch. Its crown peaks 54 above mouthY, three quarters of the
    // control points' 72, and the gradient below starts at that same height.
    const float mouthY = 170 - ArtCatalog::kBallMachineExit.y;
    Path body;
    body.MoveTo(6, 166).LineTo(6, 60).CubicTo(6, 14, 144, 14, 144, 60).LineTo(144, 166).Close();
    Toon(c, body, kTeal, 4, {6, 20}, {144, 166});
    Path mouth;
    mouth.MoveTo(22, 168)
        .LineTo(22, mouthY)
        .CubicTo(22, mouthY - 72, 128, mouthY - 72, 128, mouthY)
        .LineTo(128, 168)
        .Close();
    c.Fill(mouth, Paint::Linear({0, mouthY - 54}, {0, 168}, Color::FromBytes(30, 24, 50),
                                Color::FromBytes(70, 56, 100)));
    c.Stroke(mouth, 4, kInk);
    // Pink trim and a little light on top.
    c.SetBlend(Engine::Art::Blend::Atop);
    // Atop trims this full-width band to what the machine has already painted, so nothing spills
    // outside the rounded body.
    c.Fill(Path::Rect(0, 150, 150, 20), kPinkDark);
    c.SetBlend(Engine::Art::Blend::Over);
    c.Stroke(Path().MoveTo(6, 150).LineTo(22, 150).MoveTo(128, 150).LineTo(144, 150), 3, kInk);
    Shine(c, 34, 40, 14, 10, 0.6f);
    Glow(c, 75, 14, 14, kYellow, 0.9f);
    Path lamp = Path::Ellipse(75, 16, 10, 8);
    Toon(c, lamp, kYellow, 3);
}

// The ropes come first because their lower ends, at y = 30, have to vanish behind the board, which
// starts at 22.
void SoonPlate(Canvas& c) {
    // Ropes it hangs from, then the board.
    c.Stroke(Path().MoveTo(90, 0).LineTo(110, 30).MoveTo(610, 0).LineTo(590, 30), 6, kWoodDeep);
    Path board = Path::RoundedRect(10, 22, 680, 120, 24);
    c.Fill(board, Paint::Linear({0, 22}, {0, 142}, kWoodLight, kWood));
    c.SetBlend(Engine::Art::Blend::Atop);
    // The plank lines and the light strip are wider than the board; Atop cuts them off at its
    // rounded outline.
    for (float y : {60.0f, 100.0f})
        c.Fill(Path::Rect(0, y, 700, 3), kWoodDark.WithAlpha(0.6f));
    c.Fill(Path::Rect(0, 24, 700, 8), Color(1, 1, 1, 0.25f));
    c.SetBlend(Engine::Art::Blend::Over);
    c.Stroke(Path::RoundedRect(22, 34, 656, 96, 16), 4, kYellow.WithAlpha(0.9f));
    c.Stroke(board, 5, kInk);
    for (float x : {40.0f, 660.0f})
        for (float y : {52.0f, 112.0f}) {
            c.FillCircle(x, y, 6, kSteel);
            c.Stroke(Path::Circle(x, y, 6), 2, kInk);
        }
}

} // namespace

// Lists the lane's jobs without drawing anything. Pivots come from the catalogue, except for the
// hanging board, which keeps the centre from One's defaults. The background lambda copies i, since
// the job runs after the loop is over.
BakeJobs LaneJobs() {
    namespace C = ArtCatalog;
    BakeJobs out;
    for (int i = 0; i < C::kLaneBackgrounds; ++i)
        out.push_back(One(
            "lane/bg_" + std::to_string(i), C::kLaneBackgroundSize.width, C::kLaneBackgroundSize.height,
            [i](Canvas& c) { Background(c, i); }, C::kLaneBackgroundPivot.x, C::kLaneBackgroundPivot.y));
    out.push_back(One("lane/floor", C::kLaneFloorSize.width, C::kLaneFloorSize.height, Floor,
                      C::kLaneFloorPivot.x, C::kLaneFloorPivot.y));
    out.push_back(One("lane/gates", C::kGatesSize.width, C::kGatesSize.height, Gates, C::kGatesPivot.x,
                      C::kGatesPivot.y));
    out.push_back(One("lane/mask", C::kGatesSize.width, C::kGatesSize.height, Mask, C::kGatesPivot.x,
                      C::kGatesPivot.y));
    out.push_back(
        One("lane/door", C::kDoorSize.width, C::kDoorSize.height, Door, C::kDoorPivot.x, C::kDoorPivot.y));
    out.push_back(One("lane/ball_machine", C::kBallMachineSize.width, C::kBallMachineSize.height, BallMachine,
                      C::kBallMachinePivot.x, C::kBallMachinePivot.y));
    out.push_back(One("lane/soon_plate", C::kSoonPlateSize.width, C::kSoonPlateSize.height, SoonPlate));
    return out;
}

} // namespace ProjectApp::Art
