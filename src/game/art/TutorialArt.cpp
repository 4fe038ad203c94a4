#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

namespace ProjectApp::Art {
namespace {

using namespace Palette;
namespace C = ArtCatalog;

// A round white speech bubble whose tail points down to the speaker's side. Body and tail are
// outlined first and filled over, so the outline runs round their union without a seam.
void Bubble(Canvas& c, bool tailLeft) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float tail = 70; // room under the body for the tail
    const float x0 = tailLeft ? 0.0f : w;
    const float dir = tailLeft ? 1.0f : -1.0f;
    const float bottom = h - tail;
    Path body = Path::RoundedRect(8, 8, w - 16, bottom - 8, 60);
    Path point = Path::Polygon(
        {{x0 + dir * 120, bottom - 40}, {x0 + dir * 16, h - 10}, {x0 + dir * 230, bottom - 40}});
    c.Fill(Path::RoundedRect(8, 22, w - 16, bottom - 8, 60), kShadow);
    c.Stroke(body, 12, kInk);
    c.Stroke(point, 12, kInk);
    const Paint paper = Paint::Linear({0, 8}, {0, bottom}, kWhite, kCream);
    c.Fill(body, paper);
    c.Fill(point, paper);
    Shine(c, w * 0.3f, 40, w * 0.22f, 14, 0.8f);
}

// The ripple under a tapping fingertip.
void Ring(Canvas& c) {
    const float r = static_cast<float>(c.Width()) / 2;
    c.Stroke(Path::Circle(r, r, r - 10), 12, Color(1, 1, 1, 0.9f));
    c.Stroke(Path::Circle(r, r, r - 22), 4, Color(1, 1, 1, 0.45f));
}

// The dotted arrow of a swipe, pointing right.
void Trail(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float r = 9 + 7 * t;
        const float x = 30 + t * (w - 150);
        c.FillCircle(x, h / 2, r + 3, kInk);
        c.FillCircle(x, h / 2, r, Color(1, 1, 1, 0.6f + 0.4f * t));
    }
    Path head = Path::Polygon({{w - 90, 8}, {w - 8, h / 2}, {w - 90, h - 8}, {w - 74, h / 2}});
    Toon(c, head, kYellow, 5, {w - 90, 8}, {w - 8, h - 8});
}

} // namespace

BakeJobs TutorialJobs() {
    BakeJobs out;
    out.push_back(One("tutorial/bubble_left", C::kBubbleSize.width, C::kBubbleSize.height,
                      [](Canvas& c) { Bubble(c, true); }));
    out.push_back(One("tutorial/bubble_right", C::kBubbleSize.width, C::kBubbleSize.height,
                      [](Canvas& c) { Bubble(c, false); }));
    out.push_back(One("tutorial/ring", C::kTapRingSize.width, C::kTapRingSize.height, Ring));
    out.push_back(One("tutorial/trail", C::kSwipeTrailSize.width, C::kSwipeTrailSize.height, Trail));
    return out;
}

} // namespace ProjectApp::Art
