/*
 * Plays a full-screen ad spot and reports its course to the SDK object. Open creates the overlay,
 * copies the settings in, and calls Build before Refresh, because Refresh writes through the
 * widget pointers that Build sets. Update then drives the spot: its first call starts it, and
 * later calls add frame time until the length is reached. Running out of time, failing, closing
 * and outside destruction all set the shared ended flag, which keeps the end from being reported
 * twice.
 */
#include "platform/AdOverlay.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/art/SpriteBaker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "platform/OverlayKit.h"
#include "platform/VelmoraSdk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

using Engine::Color;
using Engine::Art::Canvas;
using Engine::Art::Paint;
using Engine::Art::Path;
using Engine::Art::Point;
namespace Kit = OverlayKit;

// The made-up games the spots advertise, each with its own colours and emblem.
struct Creative {
    // Goes into the names of the baked scenery, icon and button sprites, so two entries must not
    // share it.
    const char* name;
    const char* title;
    const char* tagline;
    const char* action;
    Color skyTop, skyBottom, hill, hillFar, iconTop, iconBottom, actionTop, actionBottom;
    int emblem; // 0 candy, 1 apple, 2 star
};

constexpr std::array<Creative, 3> kCreatives{{
    {"Candy", "Candy Cove Blast", "Match sweets, pop combos and win big prizes!", "PLAY FREE",
     Color::FromBytes(255, 140, 190), Color::FromBytes(255, 205, 120), Color::FromBytes(255, 110, 150),
     Color::FromBytes(255, 170, 190), Color::FromBytes(255, 95, 160), Color::FromBytes(255, 60, 110),
     Color::FromBytes(120, 230, 90), Color::FromBytes(40, 170, 60), 0},
    {"Farm", "Tiny Farm Tycoon", "Grow crops, raise animals and build your dream farm.", "INSTALL",
     Color::FromBytes(120, 200, 255), Color::FromBytes(200, 240, 255), Color::FromBytes(90, 190, 80),
     Color::FromBytes(150, 215, 110), Color::FromBytes(255, 236, 150), Color::FromBytes(250, 180, 60),
     Color::FromBytes(255, 200, 60), Color::FromBytes(240, 140, 20), 1},
    {"Stars", "Star Galaxy Run", "Dash through the stars and collect them all!", "GET IT NOW",
     Color::FromBytes(40, 30, 110), Color::FromBytes(150, 70, 200), Color::FromBytes(70, 40, 140),
     Color::FromBytes(100, 60, 170), Color::FromBytes(90, 200, 255), Color::FromBytes(40, 110, 230),
     Color::FromBytes(255, 120, 200), Color::FromBytes(220, 50, 150), 2},
}};

// Lists outer and inner corners in turn, half a point's angle apart: 36 degrees for five points,
// 45 for four. The first outer corner lies at -90 degrees, directly above the centre in canvas
// coordinates. The division is done in float; in integers the corners would collapse onto a few
// angles.
Path Star(float cx, float cy, float outer, float inner, int points = 5) {
    std::vector<Point> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(std::numbers::pi) * (static_cast<float>(i) / points - 0.5f);
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Path::Polygon(p);
}

Engine::SpritePtr Scenery(const Creative& c) {
    return Engine::Art::BakeSprite(std::string("AdScenery") + c.name, 540, 960, [&](Canvas& k) {
        k.Fill(Path::Rect(0, 0, 540, 960), Paint::Linear({0, 0}, {0, 960}, c.skyTop, c.skyBottom));
        k.FillCircle(430, 150, 70, Color(1, 1, 0.85f, 0.55f));
        k.FillCircle(430, 150, 48, Color(1, 1, 0.9f, 0.9f));
        // Multiplying and taking remainders scatters the dots without a random source, so the
        // picture comes out the same on every bake. Dot 4 lands at x = 548 % 520 + 10 = 38 and y =
        // 844 % 300 + 60 = 304, and the radius cycles through 5, 8 and 11.
        for (int i = 0; i < 14; ++i) { // confetti dots
            const float x = static_cast<float>((i * 137) % 520 + 10),
                        y = static_cast<float>((i * 211) % 300 + 60);
            k.FillCircle(x, y, 5.0f + static_cast<float>(i % 3) * 3, Color(1, 1, 1, 0.35f));
        }
        Path far;
        far.MoveTo(0, 700)
            .QuadTo(140, 600, 280, 680)
            .QuadTo(420, 760, 540, 640)
            .LineTo(540, 960)
            .LineTo(0, 960)
            .Close();
        // Painted before the near hill, which covers its lower part; both outlines run down to the
        // bottom corners so that no sky shows beneath them.
        k.Fill(far, c.hillFar);
        Path near;
        near.MoveTo(0, 800)
            .QuadTo(200, 700, 360, 790)
            .QuadTo(460, 840, 540, 780)
            .LineTo(540, 960)
            .LineTo(0, 960)
            .Close();
        k.Fill(near, c.hill);
    });
}

Engine::SpritePtr Emblem(const Creative& c) {
    return Engine::Art::BakeSprite(std::string("AdIcon") + c.name, 400, 400, [&](Canvas& k) {
        // The shadow is the plate's own shape moved by (6, 14), and the two together end at 394,
        // inside the 400 canvas. The plate's centre is therefore (194, 190), not (200, 200), and
        // the emblems are placed around that.
        k.Fill(Path::RoundedRect(6, 14, 388, 380, 90), Color(0, 0, 0, 0.25f));
        k.Fill(Path::RoundedRect(0, 0, 388, 380, 90),
               Paint::Linear({0, 0}, {0, 380}, c.iconTop, c.iconBottom));
        k.Fill(Path::RoundedRect(40, 18, 308, 110, 55), Color(1, 1, 1, 0.22f));
        // An emblem number other than 0 or 1 ends up in the last branch and draws the star.
        if (c.emblem == 0) { // a wrapped sweet
            k.Fill(Path::Polygon({{60, 130}, {140, 190}, {60, 250}}), Color::FromBytes(255, 240, 120));
            k.Fill(Path::Polygon({{328, 130}, {248, 190}, {328, 250}}), Color::FromBytes(255, 240, 120));
            k.FillCircle(194, 190, 88,
                         Paint::Radial({170, 160}, 110, Color::White(), Color::FromBytes(255, 220, 60)));
            Path swirl; // a spiral from the middle out
            // The angle reaches 12 radians, just short of two turns, while the radius grows from 6
            // to 74. With half the stroke width of 12 added, the line stays within 80, inside the
            // sweet's radius of 88.
            for (int i = 0; i <= 40; ++i) {
                const float a = static_cast<float>(i) * 0.3f, r = 6.0f + static_cast<float>(i) * 1.7f;
                const float x = 194 + r * std::cos(a), y = 190 + r * std::sin(a);
                if (i == 0)
                    swirl.MoveTo(x, y);
                else
                    swirl.LineTo(x, y);
            }
            k.Stroke(swirl, 12, Color::FromBytes(255, 80, 140));
        } else if (c.emblem == 1) { // an apple
            // Two circles of radius 100 with centres only 70 apart merge into one fruit with a dip
            // at the top, where the stem starts.
            k.FillCircle(160, 205, 100,
                         Paint::Radial({130, 170}, 120, Color::FromBytes(255, 150, 140),
                                       Color::FromBytes(200, 20, 30)));
            k.FillCircle(230, 205, 100,
                         Paint::Radial({210, 170}, 120, Color::FromBytes(255, 150, 140),
                                       Color::FromBytes(200, 20, 30)));
            Path stem;
            stem.MoveTo(195, 120).QuadTo(200, 90, 215, 70);
            k.Stroke(stem, 14, Color::FromBytes(110, 70, 30));
            Path leaf;
            leaf.MoveTo(210, 95).QuadTo(260, 50, 300, 80).QuadTo(260, 115, 210, 95).Close();
            k.Fill(leaf, Color::FromBytes(90, 200, 70));
        } else { // a star
            k.Fill(Star(194, 200, 140, 62),
                   Paint::Radial({170, 160}, 160, Color::White(), Color::FromBytes(255, 210, 40)));
            k.FillCircle(150, 190, 12, Color::FromBytes(60, 40, 90));
            k.FillCircle(238, 190, 12, Color::FromBytes(60, 40, 90));
            Path smile;
            smile.MoveTo(160, 235).QuadTo(194, 265, 228, 235);
            k.Stroke(smile, 10, Color::FromBytes(60, 40, 90));
        }
    });
}

Engine::SpritePtr Sparkle() {
    // Four points with a small inner radius, 14 against 58, give thin rays instead of a solid
    // star.
    return Engine::Art::BakeSprite("AdSparkle", 120, 120,
                                   [](Canvas& k) { k.Fill(Star(60, 60, 58, 14, 4), Color(1, 1, 1, 0.95f)); });
}

} // namespace

AdOverlay& AdOverlay::Open(VelmoraSdk& sdk, Kind kind, const std::string& placement, float seconds,
                           bool fails, int creative) {
    Engine::SceneObject& root =
        Kit::Screen(kind == Kind::RewardedVideo ? "[VelmoraRewardedVideo]" : "[VelmoraInterstitial]", 950);
    auto& overlay = root.AddComponent<AdOverlay>();
    // Kept as a pointer and used up to the end report, so the SDK object must outlive the overlay.
    overlay.sdk = &sdk;
    overlay.kind = kind;
    overlay.placement = placement;
    // A negative length counts as zero, and such a spot starts and ends within its first Update.
    overlay.seconds = std::max(0.0f, seconds);
    overlay.fails = fails;
    overlay.Build(creative);
    overlay.Refresh();
    return overlay;
}

void AdOverlay::Build(int creativeIndex) {
    // The remainder wraps the number into the table, so 5 selects entry 2.
    const Creative& c = kCreatives[static_cast<std::size_t>(creativeIndex) % kCreatives.size()];
    Engine::Transform& root = GetTransform();
    const bool video = kind == Kind::RewardedVideo;

    Kit::Backdrop("Scenery", root, Color::White(), Scenery(c));
    // Refresh rewrites this position on each call with the same 330 as its midpoint, so a change
    // of height has to be made in both places.
    hero = &Kit::Picture("Icon", root, Emblem(c), {0.5f, 0.5f}, {400, 400}, {0, 330}).GetTransform();
    sparkle = &Kit::Picture("Sparkle", root, Sparkle(), {0.5f, 0.5f}, {110, 110}, {170, 520}).GetTransform();

    Kit::Picture("TitlePlate", root,
                 Engine::Art::RoundedBox("AdTitlePlate", 470, 165, 36, Color(0, 0, 0, 0.3f)), {0.5f, 0.5f},
                 {940, 330}, {0, -70});
    Kit::Text("Title", root, c.title, 86, Color::White(), {0.5f, 0.5f}, {900, 120}, {0, 10}, true);
    Kit::Text("Tagline", root, c.tagline, 44, Color(1, 1, 1, 0.92f), {0.5f, 0.5f}, {860, 130}, {0, -130});
    Kit::PushButton("Action", root,
                    Kit::ButtonFace("AdAction" + std::string(c.name), 600, 170, c.actionTop, c.actionBottom),
                    c.action, 64, Color::White(), {0.5f, 0.5f}, {600, 170}, {0, -400}, [this] { Click(); });

    // The bar across the top: the "Ad" mark, what the person is waiting for, and the way out.
    Kit::Picture("TopBar", root, Engine::Art::RoundedBox("AdTopBar", 60, 60, 0, Color(0, 0, 0, 0.38f)),
                 {0.5f, 1.0f}, {1080, 170}, {0, -85});
    Engine::Image& badge = Kit::Picture(
        "AdBadge", root, Engine::Art::RoundedBox("AdBadge", 100, 64, 16, Color::FromBytes(255, 214, 64)),
        {0.0f, 1.0f}, {100, 64}, {90, -85});
    Kit::Text("Mark", badge.GetTransform(), "Ad", 40, Color::FromBytes(60, 40, 20), {0.5f, 0.5f}, {90, 60},
              {0, 0}, true);
    hint = &Kit::Text("Hint", root, "", 40, Color::White(), {0.5f, 1.0f}, {620, 80}, {-20, -85}, true);
    Engine::Image& disc =
        Kit::Picture("Countdown", root,
                     Engine::Art::Ball("AdCountdownDisc", 110, Color(1, 1, 1, 0.3f), Color(1, 1, 1, 0.15f)),
                     {1.0f, 1.0f}, {110, 110}, {-220, -85});
    countdown = &Kit::Text("Seconds", disc.GetTransform(), "", 52, Color::White(), {0.5f, 0.5f}, {100, 90},
                           {0, 0}, true);
    Kit::PushButton("Close", root,
                    Kit::CloseCross("AdClose", 110, Color(1, 1, 1, 0.9f), Color::FromBytes(60, 60, 70)), "",
                    0, Color::White(), {1.0f, 1.0f}, {110, 110}, {-85, -85}, [this] { Close(); });

    // The progress of the spot along the bottom.
    Kit::Picture("Track", root, nullptr, {0.5f, 0.0f}, {1080, video ? 22.0f : 14.0f}, {0, 11}).color =
        Color(0, 0, 0, 0.35f);
    // Same size and place as the track before it, so the part not yet filled shows the dark track.
    progress = &Kit::Picture("Progress", root, nullptr, {0.5f, 0.0f}, {1080, video ? 22.0f : 14.0f}, {0, 11});
    progress->color = Color::FromBytes(255, 214, 64);
    progress->type = Engine::Image::Type::Filled;
    progress->fillAmount = 0;
}

float AdOverlay::Remaining() const {
    // The last frame usually carries elapsed past the length; the clamp keeps the countdown from
    // going negative.
    return std::max(0.0f, seconds - elapsed);
}

void AdOverlay::Refresh() {
    // Rounds up so that 4.2 seconds reads 5 and 0 appears only at the end. The small deduction
    // absorbs float error: 3.00005 reads 3 and not 4.
    const int left = static_cast<int>(std::ceil(Remaining() - 1e-4f));
    countdown->SetText(std::to_string(left));
    if (kind == Kind::RewardedVideo)
        hint->SetText(left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned!");
    else
        hint->SetText("Tap X to skip");
    // A zero length shows a full bar and avoids dividing by zero.
    progress->fillAmount = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
    // A gentle bob of the emblem and a turning sparkle: the spot is alive while it plays.
    const float t = elapsed * 2.2f;
    // The emblem swings 22 units either way, about one cycle in 2.9 seconds, and its size pulses
    // by 3 percent at twice that rate. Everything derives from elapsed, so the motion stops when
    // the spot does.
    hero->SetLocalPosition({0, 330 + 22 * std::sin(t), 0});
    hero->SetLocalScale({1 + 0.03f * std::sin(t * 2), 1 + 0.03f * std::sin(t * 2)});
    sparkle->SetLocalRotation(elapsed * 90);
}

void AdOverlay::Update() {
    // Nothing may run after the end, since a further pass could reach End again.
    if (ended) return;
    if (!started) {
        // The starting pass adds no time, so the frame in which the overlay was opened is not
        // charged to the spot.
        started = true;
        // A failing spot ends as not completed without a start report.
        if (fails) {
            End(false);
            return;
        }
        sdk->OverlayStarted(*this);
        if (ended) return; // a listener closed it
    } else if (closeAfterStart) {
        // Looked at only on a pass after the starting one, so the start report has gone out before
        // this close.
        Close();
        return;
    } else {
        // Unscaled time keeps the spot running while the game's own time is slowed or stopped.
        elapsed += Engine::Time::Get().unscaledDeltaTime;
    }
    Refresh();
    // The tiny allowance stops rounding in the summed frame times from costing an extra frame.
    // Only a rewarded video that runs its full length counts as completed; an interstitial reports
    // false even then.
    if (elapsed + 1e-6f >= seconds) End(kind == Kind::RewardedVideo);
}

void AdOverlay::Close() {
    // Reports false for both kinds, so a video closed early does not count as completed. A second
    // call does nothing.
    if (!ended) End(false);
}

void AdOverlay::Click() {
    // Taps before the start report or after the end are dropped. A click leaves the spot running
    // unless the SDK closes it.
    if (!ended && started) sdk->OverlayClicked(*this);
}

// Does not test ended itself, so callers must do so first. The flag is set before anything else:
// OnDestroy then stays silent, and a listener that calls Close from the end report does nothing.
// The sdk member is read after Destroy, so this relies on the object lasting until the call
// returns.
void AdOverlay::End(bool completed) {
    ended = true;
    Engine::Destroy(GameObject());
    sdk->OverlayEnded(*this, completed);
}

void AdOverlay::OnDestroy() {
    // Reached with ended still false when something else removes the object, such as its scene
    // going away. The SDK then still gets its end report, as not completed, even if the spot had
    // not started.
    if (!ended) {
        ended = true;
        sdk->OverlayEnded(*this, false);
    }
}

} // namespace Platform
