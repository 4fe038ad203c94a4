#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <string>

// The boost offers, their countdown ring, the double-money button, the running-period plate and
// the rush overlay.
namespace ProjectApp::Art {
namespace {

using namespace Palette;

// A round glossy badge: a darker rim, a gradient face and a gloss cap.
void Badge(Canvas& c, const Color& base) {
    // Only the width is read, so the canvas has to be square for the badge to sit in its middle.
    const float s = static_cast<float>(c.Width()), r = s / 2;
    c.Fill(Path::Circle(r, r + 6, r - 6), kShadow);
    Path rim = Path::Circle(r, r, r - 8);
    c.Fill(rim, Darker(base, 0.35f));
    // Smaller than the rim by 10 and raised by 4, the face leaves 6 pixels of dark rim above it
    // and 14 below, which makes the badge look thick.
    Path face = Path::Circle(r, r - 4, r - 18);
    c.Fill(face, Paint::Radial({r * 0.8f, r * 0.6f}, r, Lighter(base, 0.45f), base));
    Shade(c, Path::Ellipse(r, r * 0.55f, r * 0.55f, r * 0.22f), Color(1, 1, 1, 0.35f));
    c.Stroke(rim, 6, kInk);
}

// The countdown ring around a badge, drawn full; the image's radial fill eats it.
void Ring(Canvas& c) {
    const float s = static_cast<float>(c.Width()), r = s / 2;
    Path outer = Path::Circle(r, r, r - 3);
    c.Fill(outer, kInk);
    c.Fill(Path::Circle(r, r, r - 7), Paint::Linear({0, 0}, {0, s}, kYellow, kOrange));
    // Erase cuts the middle out and leaves a coloured band 12 pixels wide. The blend must return
    // to Over before the last stroke, or that stroke would remove pixels instead of inking the
    // inner edge.
    c.SetBlend(Engine::Art::Blend::Erase);
    c.Fill(Path::Circle(r, r, r - 19), kWhite);
    c.SetBlend(Engine::Art::Blend::Over);
    c.Stroke(Path::Circle(r, r, r - 19), 4, kInk);
}

void TimerPlate(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    Path plate = Path::RoundedRect(3, 3, w - 6, h - 6, (h - 6) / 2);
    c.Fill(plate,
           Paint::Linear({0, 3}, {0, h - 3}, Color::FromBytes(110, 70, 180), Color::FromBytes(70, 40, 130)));
    Shade(c, Path::RoundedRect(20, 8, w - 40, h * 0.3f, h * 0.15f), Color(1, 1, 1, 0.2f));
    c.Stroke(plate, 5, kInk);
}

// Fire at the screen's edges: clear in the middle, hot at the rim.
void RushScreen(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Color hot = Color::FromBytes(255, 110, 30);
    // At a height of 1000 the gradient is 620 long: nothing shows within 384 of the centre, and
    // the middle of the top edge, 500 away, gets an alpha of about 0.28.
    c.Fill(Path::Rect(0, 0, w, h), Paint::Radial({w / 2, h / 2}, h * 0.62f,
                                                 {{0, hot.WithAlpha(0)},
                                                  {0.62f, hot.WithAlpha(0)},
                                                  {0.85f, hot.WithAlpha(0.35f)},
                                                  {1, kYellow.WithAlpha(0.7f)}}));
    for (int i = 0; i < 14; ++i) { // flame tongues along the bottom
        // Dividing by 13 for 14 tongues puts the first on the left edge and the last on the right
        // edge. Their heights cycle through 130, 160 and 190.
        const float x = static_cast<float>(i) * w / 13;
        Path tongue;
        tongue.MoveTo(x - 34, h)
            .QuadTo(x - 10, h - 80, x, h - 130 - static_cast<float>(i % 3) * 30)
            .QuadTo(x + 10, h - 80, x + 34, h)
            .Close();
        c.Fill(tongue, Paint::Linear({0, h - 160}, {0, h}, kYellow.WithAlpha(0), hot.WithAlpha(0.75f)));
    }
}

} // namespace

BakeJobs BoostJobs() {
    namespace C = ArtCatalog;
    BakeJobs out;
    const std::pair<const char*, Color> badges[] = {
        {"rush", kOrange}, {"bomb", kPurple}, {"cup", kTeal}, {"boost", kGreen}};
    // Init-captures: clang before 16 (clang-tidy) cannot capture a structured binding itself.
    for (const auto& [name, colour] : badges)
        out.push_back(One(std::string("ui/badge_") + name, C::kBadgeSize.width, C::kBadgeSize.height,
                          [colour = colour](Canvas& c) { Badge(c, colour); }));
    out.push_back(One("ui/offer_ring", C::kOfferRingSize.width, C::kOfferRingSize.height, Ring));
    out.push_back(One("ui/timer_plate", C::kTimerPlateSize.width, C::kTimerPlateSize.height, TimerPlate));
    out.push_back(One("ui/rush_screen", C::kRushScreenSize.width, C::kRushScreenSize.height, RushScreen));
    return out;
}

} // namespace ProjectApp::Art
