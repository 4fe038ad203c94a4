/*
 * Assembles a banner from one of the built-in adverts. Open picks the advert, creates the screen
 * object, anchors a strip to the bottom or top edge, and hangs the icon, texts and badge on that
 * strip, so their offsets count from the strip and not from the screen. Nothing is kept here
 * between calls; the caller gets the screen and with it the whole banner.
 */
#include "platform/AdBanner.h"

#include "engine/SceneObject.h"
#include "engine/art/SpriteBaker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "platform/OverlayKit.h"
#include "platform/VelmoraSdk.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform {

namespace {

using Engine::Color;
namespace Kit = OverlayKit;

struct BannerCreative {
    const char* title;
    const char* line;
    Color back, icon;
};

constexpr std::array<BannerCreative, 3> kBanners{{
    {"Tiny Farm Tycoon", "Your dream farm is waiting - play free!", Color::FromBytes(255, 246, 214),
     Color::FromBytes(90, 190, 80)},
    {"Candy Cove Blast", "Pop sweet combos in 500 levels!", Color::FromBytes(255, 232, 242),
     Color::FromBytes(255, 95, 160)},
    {"Star Galaxy Run", "Run, jump and grab every star!", Color::FromBytes(232, 236, 255),
     Color::FromBytes(90, 120, 240)},
}};

// The advertised game's icon: its colour with a bright star.
Engine::SpritePtr Icon(const Color& color) {
    return Engine::Art::BakeSprite("AdBannerIcon", 120, 120, [&](Engine::Art::Canvas& k) {
        k.Fill(Engine::Art::Path::RoundedRect(0, 0, 120, 120, 30),
               Engine::Art::Paint::Linear({0, 0}, {0, 120}, Color::Lerp(color, Color::White(), 0.3f), color));
        std::vector<Engine::Art::Point> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between radius 40 and 17 to make five
            // points. The -0.5 starts the first at -90 degrees, which puts it at (60, 24),
            // straight above the centre (60, 64) in canvas coordinates.
            const float a = static_cast<float>(std::numbers::pi) * (static_cast<float>(i) / 5 - 0.5f);
            const float r = i % 2 == 0 ? 40.0f : 17.0f;
            star.push_back({60 + r * std::cos(a), 64 + r * std::sin(a)});
        }
        k.Fill(Engine::Art::Path::Polygon(star), Color::FromBytes(255, 240, 150));
    });
}

} // namespace

Engine::SceneObject& AdBanner::Open(BannerPosition position, int creative) {
    // The remainder keeps the index inside the table for whatever number comes in: with three
    // adverts, 4 selects entry 1.
    const BannerCreative& c = kBanners[static_cast<std::size_t>(creative) % kBanners.size()];
    Engine::SceneObject& screen = Kit::Screen("[VelmoraBanner]", 900);
    const bool bottom = position == BannerPosition::BottomCenter;
    // The box is baked at 520 by 85, half the 1040 by 170 it is shown at, so it scales evenly. The
    // offset is half the height plus 12, which is 97 up from the bottom edge or 97 down from the
    // top one.
    Engine::Image& strip = Kit::Picture(
        "Strip", screen.GetTransform(),
        Engine::Art::RoundedBox("AdBannerStrip", 520, 85, 22, c.back, Color(0, 0, 0, 0.18f), 2),
        {0.5f, bottom ? 0.0f : 1.0f}, {1040, Height}, {0, bottom ? Height / 2 + 12 : -Height / 2 - 12});
    strip.raycastTarget = true; // a tap on the banner is the banner's, not the game's
    Engine::Transform& at = strip.GetTransform();
    Kit::Picture("Icon", at, Icon(c.icon), {0.0f, 0.5f}, {120, 120}, {90, 0});
    Kit::Text("Title", at, c.title, 46, Color::FromBytes(50, 40, 40), {0.5f, 0.5f}, {640, 60}, {-10, 28},
              true)
        .alignment = Engine::HorizontalAlign::Left;
    Kit::Text("Line", at, c.line, 34, Color::FromBytes(90, 80, 80), {0.5f, 0.5f}, {640, 50}, {-10, -30})
        .alignment = Engine::HorizontalAlign::Left;
    Engine::Image& badge = Kit::Picture(
        "AdBadge", at, Engine::Art::RoundedBox("AdBadge", 100, 64, 16, Color::FromBytes(255, 214, 64)),
        {1.0f, 0.5f}, {100, 64}, {-80, 0});
    Kit::Text("Mark", badge.GetTransform(), "Ad", 40, Color::FromBytes(60, 40, 20), {0.5f, 0.5f}, {90, 60},
              {0, 0}, true);
    return screen;
}

} // namespace Platform
