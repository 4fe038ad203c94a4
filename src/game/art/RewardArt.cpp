/*
 * Paints the money pictures of the interface and lists them as jobs under names starting with ui/.
 * Bill is the shared building block: the card and the icon each lay it over a darker, tilted
 * second note. Apart from the video button, the drawing functions read the canvas size and place
 * most shapes as fractions of it, so a new catalogue size rescales them, while outlines and small
 * offsets given in pixels stay as they are.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <cmath>
#include <numbers>

// The cash-reward pictures: the banknote card, the small cash icon, the balance pill, the tick of
// a met condition, the rays behind a new card and the collect button that plays a video first.
namespace ProjectApp::Art {
namespace {

using namespace Palette;

const Color kBill = Color::FromBytes(86, 196, 110);
// Also the flat colour of the second note behind the main one.
const Color kBillDark = Color::FromBytes(36, 128, 72);

// A green banknote over the rectangle, corner medallions and a soft oval in the middle for text.
void Bill(Canvas& c, float x, float y, float w, float h, float outline) {
    // Corners, inset and medallions all follow the height, whatever the width. For h = 100 the
    // radius is 12, the inset 9 and m is 16, which puts the medallion centres 26.6 px from the
    // edges with a radius of 8.8.
    const float r = h * 0.12f;
    Path body = Path::RoundedRect(x, y, w, h, r);
    c.Fill(body, Paint::Linear({x, y}, {x + w, y + h}, Lighter(kBill, 0.25f), kBillDark));
    const float inset = h * 0.09f;
    Path frame = Path::RoundedRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r * 0.6f);
    c.Stroke(frame, outline * 0.6f, Color(1, 1, 1, 0.55f));
    c.Fill(Path::Ellipse(x + w / 2, y + h / 2, w * 0.3f, h * 0.3f), Color(1, 1, 1, 0.16f));
    const float m = h * 0.16f;
    for (float cx : {x + inset + m * 1.1f, x + w - inset - m * 1.1f})
        for (float cy : {y + inset + m * 1.1f, y + h - inset - m * 1.1f})
            c.FillCircle(cx, cy, m * 0.55f, Color(1, 1, 1, 0.35f));
    Shine(c, x + w * 0.3f, y + h * 0.22f, w * 0.22f, h * 0.08f, 0.45f);
    // Stroked last, so the outline lies over the fill. It is centred on the edge, so half of it
    // falls outside the given rectangle and the caller must leave that room.
    c.Stroke(body, outline, kInk);
}

void CashCard(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    SoftShadow(c, w / 2, h - 14, w * 0.42f, 10);
    // A second note peeks out behind the first.
    Path back = Transformed(Path::RoundedRect(-w * 0.4f, -h * 0.36f, w * 0.8f, h * 0.72f, h * 0.09f),
                            Xform::Translate(w / 2 + 8, h / 2 - 6) * Xform::Rotate(-5));
    // The path is built around the origin, so the rotation turns the note about its own centre
    // before the translation moves it into place.
    c.Fill(back, kBillDark);
    c.Stroke(back, 5, kInk);
    Bill(c, w * 0.08f, h * 0.12f, w * 0.84f, h * 0.72f, 6);
}

void CashIcon(Canvas& c) {
    // Only the width is read, so the layout expects a square canvas.
    const float s = static_cast<float>(c.Width());
    Path back = Transformed(Path::RoundedRect(-s * 0.38f, -s * 0.24f, s * 0.76f, s * 0.48f, s * 0.06f),
                            Xform::Translate(s / 2 + 4, s / 2 - 6) * Xform::Rotate(-14));
    c.Fill(back, kBillDark);
    c.Stroke(back, 4, kInk);
    Bill(c, s * 0.1f, s * 0.3f, s * 0.8f, s * 0.46f, 4);
    // Painted after the note so that it lies on top where they overlap.
    Coin(c, s * 0.46f, s * 0.27f, s * 0.3f);
}

void CashPill(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // A radius of half the height turns both ends into semicircles.
    Path pill = Path::RoundedRect(4, 8, w - 8, h - 16, (h - 16) / 2);
    c.Fill(pill,
           Paint::Linear({0, 8}, {0, h - 8}, Color::FromBytes(92, 56, 130), Color::FromBytes(58, 30, 88)));
    Shade(c, Path::RoundedRect(h * 0.5f, 14, w - h, (h - 16) * 0.3f, (h - 16) * 0.15f),
          Color(1, 1, 1, 0.18f));
    c.Stroke(pill, 5, kInk);
    // The "cash out" arrow at the right end.
    const float cx = w - h / 2, cy = h / 2;
    // With h = 80 the disc has a radius of 24 and ends 12 px inside the pill's right edge. The
    // arrow on it has a fixed size of 22 by 28 px.
    c.FillCircle(cx, cy, h * 0.3f, kGreen);
    c.Stroke(Path::Circle(cx, cy, h * 0.3f), 4, kInk);
    Path arrow = Path::Polygon({{cx - 10, cy - 14}, {cx + 12, cy}, {cx - 10, cy + 14}});
    c.Fill(arrow, kWhite);
}

void Tick(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    Path disc = Path::Circle(s / 2, s / 2, s * 0.44f);
    c.Fill(disc, Paint::Linear({0, 0}, {0, s}, Lighter(kGreen, 0.3f), kGreenDark));
    Shine(c, s * 0.38f, s * 0.3f, s * 0.2f, s * 0.1f, 0.5f);
    c.Stroke(disc, s * 0.05f, kInk);
    Path check;
    check.MoveTo(s * 0.28f, s * 0.52f).LineTo(s * 0.44f, s * 0.68f).LineTo(s * 0.74f, s * 0.36f);
    // The same path is stroked twice: ink at 0.14 s under white at 0.08 s leaves a rim of 0.03 s
    // on each side, 3 px for s = 100.
    c.Stroke(check, s * 0.14f, kInk);
    c.Stroke(check, s * 0.08f, kWhite);
}

void Rays(Canvas& c) {
    const float s = static_cast<float>(c.Width()), cx = s / 2, cy = s / 2;
    Glow(c, cx, cy, s * 0.42f, kYellow, 0.7f);
    constexpr int kRays = 14;
    for (int i = 0; i < kRays; ++i) {
        // Rays start every 1/14 of a turn and each is half that wide, so rays and gaps are equal
        // at about 12.9 degrees.
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRays;
        const float a1 = a0 + std::numbers::pi_v<float> / kRays;
        Path ray = Path::Polygon({{cx, cy},
                                  {cx + std::cos(a0) * s / 2, cy + std::sin(a0) * s / 2},
                                  {cx + std::cos(a1) * s / 2, cy + std::sin(a1) * s / 2}});
        // Both stops have the same colour and differ only in alpha, so the rays fade out at the
        // rim without changing tint.
        c.Fill(ray, Paint::Radial({cx, cy}, s / 2, Color(1, 0.93f, 0.55f, 0.55f), Color(1, 0.93f, 0.55f, 0)));
    }
}

void VideoCollect(Canvas& c) {
    CandyButton(c, kGreen, 34);
    // A film camera on the left of the caption.
    const float x = 34, y = 34;
    Path body = Path::RoundedRect(x, y, 58, 40, 8);
    Toon(c, body, kWhite, 4);
    // The lens starts on the body's right edge and widens from 16 to 36 px. These are fixed
    // pixels, so a different button size does not move the camera.
    Path lens = Path::Polygon({{x + 58, y + 12}, {x + 78, y + 2}, {x + 78, y + 38}, {x + 58, y + 28}});
    Toon(c, lens, kWhite, 4);
    c.FillCircle(x + 20, y + 20, 7, kRed);
}

} // namespace

// These names share the one sprite map with all other families, and BakeAll throws if another job
// bakes the same name.
BakeJobs RewardJobs() {
    namespace C = ArtCatalog;
    BakeJobs out;
    out.push_back(One("ui/cash_card", C::kCashCardSize.width, C::kCashCardSize.height, CashCard));
    out.push_back(One("ui/cash_icon", C::kCashIconSize.width, C::kCashIconSize.height, CashIcon));
    out.push_back(One("ui/cash_pill", C::kCashPillSize.width, C::kCashPillSize.height, CashPill));
    out.push_back(One("ui/cash_tick", C::kCashTickSize.width, C::kCashTickSize.height, Tick));
    out.push_back(One("ui/cash_rays", C::kCashRaysSize.width, C::kCashRaysSize.height, Rays));
    out.push_back(One("ui/cash_collect_video", C::kButtonSize.width, C::kButtonSize.height, VideoCollect));
    return out;
}

} // namespace ProjectApp::Art
