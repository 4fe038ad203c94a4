/*
 * Paints the interface sprites: buttons, icons, bars, the panel, the tutorial hand and the
 * settings switches. Each painter draws on a Canvas in fixed pixel coordinates, and UiJobs ties it
 * to a sprite name and a size from the art catalogue, so a change of size there needs the matching
 * coordinates changed here. Painters that serve several sprites take a colour, scale or picture,
 * which UiJobs binds in a small lambda. Layers are laid in call order, and outlines are stroked
 * before or after their fill depending on whether neighbouring parts should merge.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <cmath>
#include <string>
#include <vector>

namespace ProjectApp::Art {
namespace {

using namespace Palette;

// All coordinates are multiplied by s, stroke widths included, so the bolt keeps its proportions
// at another scale. At s = 1 it spans 14 to 50 across and 4 to 60 down.
void Bolt(Canvas& c, float s) { // speed
    Path bolt = Path::Polygon({{36 * s, 4 * s},
                               {14 * s, 36 * s},
                               {30 * s, 36 * s},
                               {24 * s, 60 * s},
                               {50 * s, 24 * s},
                               {34 * s, 24 * s},
                               {42 * s, 4 * s}});
    Toon(c, bolt, kYellow, 4 * s, {14 * s, 4 * s}, {50 * s, 60 * s});
    Shine(c, 30 * s, 20 * s, 5 * s, 8 * s, 0.7f);
}

void MoneyBag(Canvas& c) { // reward
    Path bag;
    bag.MoveTo(24, 18).CubicTo(4, 30, 4, 60, 32, 60).CubicTo(60, 60, 60, 30, 40, 18).Close();
    Toon(c, bag, Color::FromBytes(150, 200, 90), 4, {10, 18}, {56, 60});
    Path neck = Path::Polygon({{22, 6}, {42, 6}, {38, 18}, {26, 18}});
    Toon(c, neck, Color::FromBytes(150, 200, 90), 4);
    // The cord covers y 16 to 21 and so hides the seam at y 18, where the separately outlined neck
    // and bag meet.
    c.Fill(Path::RoundedRect(22, 16, 20, 5, 2), kWoodDark);
    Coin(c, 30, 32, 32);
}

void Pins(Canvas& c) { // count
    // The middle pin is drawn last so that it stands in front of its neighbours.
    for (int i : {0, 2, 1}) {
        // The centres are 14, 32 and 50. The foot of each pin is fixed at y 60, so starting at 4
        // instead of 12 makes the middle pin taller, 56 against 48, and not merely higher.
        float x = 14 + static_cast<float>(i) * 18, y = i == 1 ? 4.0f : 12.0f;
        Path pin;
        pin.MoveTo(x, y)
            .CubicTo(x + 7, y, x + 7, y + 12, x + 4, y + 18)
            .CubicTo(x + 12, y + 28, x + 12, 58, x + 6, 60)
            .LineTo(x - 6, 60)
            .CubicTo(x - 12, 58, x - 12, y + 28, x - 4, y + 18)
            .CubicTo(x - 7, y + 12, x - 7, y, x, y)
            .Close();
        // The gradient runs from side to side and not from top to bottom, which rounds the pin
        // like a cylinder.
        Toon(c, pin, kWhite, 3, {x - 10, 0}, {x + 10, 0});
        Shade(c, Path::Rect(x - 8, y + 14, 16, 3), kRed);
    }
}

// The lock is designed in units that s scales and (ox, oy) then shifts, so it serves as an icon
// and as a part of another sprite. On the level plate, with s = 1.1 and an offset of 4, its body
// covers x 15 to 63.4 and y 34.8 to 70.
void Padlock(Canvas& c, float s, float ox = 0, float oy = 0) {
    Path shackle;
    shackle.MoveTo(ox + 20 * s, oy + 30 * s)
        .LineTo(ox + 20 * s, oy + 20 * s)
        .CubicTo(ox + 20 * s, oy + 4 * s, ox + 44 * s, oy + 4 * s, ox + 44 * s, oy + 20 * s)
        .LineTo(ox + 44 * s, oy + 30 * s);
    // The same open path is stroked twice, 13 wide in ink and 6 in steel, which leaves an outline
    // of 3.5 on either side, all times s.
    c.Stroke(shackle, 13 * s, kInk);
    c.Stroke(shackle, 6 * s, kSteel);
    // The body starts at 28 and the shackle's ends at 30, so painting the body second hides the
    // cut ends.
    Path body = Path::RoundedRect(ox + 10 * s, oy + 28 * s, 44 * s, 32 * s, 7 * s);
    Toon(c, body, kGold, 4 * s, {ox, oy + 28 * s}, {ox, oy + 60 * s});
    c.FillCircle(ox + 32 * s, oy + 41 * s, 4.5f * s, kInk);
    c.Fill(Path::RoundedRect(ox + 30 * s, oy + 42 * s, 4 * s, 10 * s, 2 * s), kInk);
    Shine(c, ox + 20 * s, oy + 34 * s, 6 * s, 3 * s, 0.7f);
}

void VideoIcon(Canvas& c) { // a film camera: a rewarded video
    Path body = Path::RoundedRect(4, 16, 40, 32, 7);
    Toon(c, body, kWhite, 4, {4, 16}, {44, 48});
    Path lens = Path::Polygon({{44, 26}, {60, 16}, {60, 48}, {44, 38}});
    Toon(c, lens, kWhite, 4);
    c.FillCircle(18, 32, 6, kRed);
}

void StarIcon(Canvas& c) {
    Path s = Star(32, 34, 29, 13);
    Toon(c, s, kGold, 4, {16, 6}, {48, 62});
    Shine(c, 26, 26, 8, 6, 0.8f);
}

void LevelPlate(Canvas& c) {
    Path plate = Path::RoundedRect(3, 3, 314, 84, 40);
    Toon(c, plate, kPurple, 5, {0, 3}, {0, 87});
    c.Fill(Path::RoundedRect(22, 12, 276, 18, 9), Color(1, 1, 1, 0.25f));
    Padlock(c, 1.1f, 4, 4);
}

void BarBack(Canvas& c) {
    Path back = Path::RoundedRect(3, 3, 594, 50, 25);
    c.Fill(back,
           Paint::Linear({0, 3}, {0, 53}, Color::FromBytes(60, 40, 70), Color::FromBytes(100, 74, 110)));
    c.Stroke(back, 5, kInk);
}

// The filling is 588 by 44 against the 594 by 50 of BarBack, so centred on it there are 3 px to
// spare on each side. Change the two together.
void BarFill(Canvas& c) {
    Path fill = Path::RoundedRect(2, 2, 588, 44, 22);
    c.Fill(fill, Paint::Linear({0, 2}, {0, 46},
                               {{0, Color::FromBytes(190, 250, 120)}, {0.5f, kGreen}, {1, kGreenDark}}));
    // Each stripe is 14 wide and leans 20 to the right on its way up. They repeat every 32 px,
    // which leaves 18 px of plain green between them.
    for (int i = 0; i < 20; ++i) { // candy stripes
        float x = static_cast<float>(i) * 32;
        Shade(c, Path::Polygon({{x, 46}, {x + 14, 46}, {x + 34, 2}, {x + 20, 2}}), Color(1, 1, 1, 0.14f));
    }
    // The gloss comes after the stripes so that it runs across them unbroken.
    c.Fill(Path::RoundedRect(16, 7, 556, 10, 5), Color(1, 1, 1, 0.4f));
}

// The body spans 6 to 890 by 6 to 976, and the shadow is laid first, shifted down so that it shows
// below the lower edge. The ribbon has the same left, top, width and corner radius as the body,
// which makes their upper corners coincide.
void Panel(Canvas& c) {
    Path shadow = Path::RoundedRect(10, 22, 880, 972, 48);
    c.Fill(shadow, kShadow);
    Path body = Path::RoundedRect(6, 6, 884, 970, 48);
    c.Fill(body, Paint::Linear({0, 6}, {0, 976}, kCream, kSand));
    Path inner = Path::RoundedRect(40, 150, 816, 790, 30);
    c.Fill(inner, Color::FromBytes(250, 232, 200));
    c.Stroke(inner, 4, Color::FromBytes(224, 190, 150));
    // Ribbon header.
    Path ribbon = Path::RoundedRect(6, 6, 884, 120, 48);
    Shade(c, ribbon, kOrange);
    Shade(c, Path::Rect(6, 100, 884, 26), Darker(kOrange, 0.2f));
    Shade(c, Path::RoundedRect(40, 16, 816, 30, 15), Color(1, 1, 1, 0.3f));
    c.Stroke(Path().MoveTo(6, 126).LineTo(890, 126), 5, kInk);
    // The outline is stroked last because the ribbon is painted right up to the body's edge and
    // would otherwise cover part of it.
    c.Stroke(body, 6, kInk);
}

void Close(Canvas& c) {
    Path disc = Path::Circle(45, 45, 40);
    c.Fill(disc, Paint::Linear({0, 5}, {0, 85}, Lighter(kRed, 0.3f), kRedDark));
    Shine(c, 35, 25, 20, 10, 0.5f);
    c.Stroke(disc, 5, kInk);
    Path x;
    // Both bars of the cross are in one path, so the ink for both is down before any white. Drawn
    // one after the other, the second bar's outline would cut across the first.
    x.MoveTo(30, 30).LineTo(60, 60).MoveTo(60, 30).LineTo(30, 60);
    c.Stroke(x, 14, kInk);
    c.Stroke(x, 8, kWhite);
}

void TopBar(Canvas& c) {
    Path bar;
    bar.MoveTo(0, 0)
        .LineTo(1080, 0)
        .LineTo(1080, 168)
        .QuadTo(1080, 188, 1060, 188)
        .LineTo(20, 188)
        .QuadTo(0, 188, 0, 168)
        .Close();
    // The shadow strip starts at y 178, under the bar, and has faded out at 200. The bar is then
    // painted over it down to 188, so only the last 12 px show.
    c.Fill(Path::Rect(0, 178, 1080, 22), Paint::Linear({0, 178}, {0, 200}, kShadow, kShadow.WithAlpha(0)));
    c.Fill(bar,
           Paint::Linear({0, 0}, {0, 188}, Color::FromBytes(120, 80, 200), Color::FromBytes(86, 52, 160)));
    // The stripes start at -60 and the last one at 27 * 44 - 60 = 1128, so along the bottom edge
    // they run past both ends of the 1080 px bar.
    for (int i = 0; i < 28; ++i) { // soft diagonal stripes
        float x = static_cast<float>(i) * 44 - 60;
        Shade(c, Path::Polygon({{x, 188}, {x + 20, 188}, {x + 100, 0}, {x + 80, 0}}), Color(1, 1, 1, 0.05f));
    }
    Shade(c, Path::Rect(0, 0, 1080, 70), Color(1, 1, 1, 0.08f));
    c.Stroke(Path().MoveTo(0, 186).LineTo(1080, 186), 5, kInk);
    c.Stroke(Path().MoveTo(12, 180).LineTo(1068, 180), 3, Color(1, 1, 1, 0.2f));
}

void NetDot(Canvas& c, const Color& colour) {
    Path dot = Path::Circle(20, 20, 15);
    c.Fill(Path::Circle(20, 20, 19), colour.WithAlpha(0.3f));
    c.Fill(dot, Paint::Radial({15, 15}, 20, Lighter(colour, 0.5f), colour));
    Shine(c, 16, 14, 6, 4, 0.8f);
    c.Stroke(dot, 3, kInk);
}

void Hand(Canvas& c) {
    const Color skin = Color::FromBytes(255, 214, 180);
    // Index finger pointing up and left to the fingertip at (36, 8).
    Path finger = Capsule({36, 20}, {62, 84}, 13);
    Path palm;
    palm.MoveTo(50, 80)
        .CubicTo(44, 112, 56, 150, 84, 156)
        .CubicTo(114, 160, 130, 130, 126, 100)
        .CubicTo(124, 84, 112, 76, 100, 78)
        .CubicTo(92, 70, 80, 70, 74, 76)
        .CubicTo(68, 70, 56, 70, 50, 80)
        .Close();
    c.Fill(palm, Paint::Linear({50, 70}, {126, 160}, Lighter(skin, 0.3f), Darker(skin, 0.1f)));
    c.Stroke(palm, 5, kInk);
    // The finger follows the palm, so its outline stays whole where the two overlap.
    c.Fill(finger, Paint::Linear({24, 8}, {74, 84}, Lighter(skin, 0.4f), skin));
    c.Stroke(finger, 5, kInk);
    for (float x : {86.0f, 106.0f}) // folded knuckles
        c.Stroke(Path().MoveTo(x, 84).QuadTo(x + 6, 94, x + 2, 104), 3, kInkSoft);
    // The cuff is built around the origin, so it turns about its own centre before it is moved to
    // the wrist. It is painted last and covers the lower end of the palm.
    Path cuff =
        Transformed(Path::RoundedRect(-34, -12, 68, 24, 8), Xform::Translate(100, 156) * Xform::Rotate(-20));
    Toon(c, cuff, kBlue, 4);
    c.Fill(Path::Ellipse(34, 14, 5, 3), Color(1, 1, 1, 0.7f));
}

void LevelUpButton(Canvas& c) {
    CandyButton(c, kOrange, 40);
    Path arrow = Path::Polygon({{34, 52}, {58, 24}, {82, 52}, {68, 52}, {68, 76}, {48, 76}, {48, 52}});
    Toon(c, arrow, kYellow, 4, {34, 24}, {82, 76});
}

// A white gear of `teeth` teeth around (cx, cy).
void Gear(Canvas& c, float cx, float cy, float r) {
    constexpr int teeth = 8;
    std::vector<Point> outline;
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f * 2 / (teeth * 4);
        // Each tooth takes four points, 11.25 degrees apart: the first and last on the inner
        // radius, the middle two on the outer. This gives a flat top with sloping flanks. With r =
        // 32 the radii are 32 and 23.68.
        const float rr = (i % 4 == 1 || i % 4 == 2) ? r : r * 0.74f;
        outline.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    Path gear = Path::Polygon(outline);
    // Stroking before filling leaves ink only outside the teeth, so the thick line does not eat
    // into the narrow gaps.
    c.Stroke(gear, 10, kInk);
    c.Fill(gear, Paint::Linear({cx, cy - r}, {cx, cy + r}, kWhite, kSteel));
    c.FillCircle(cx, cy, r * 0.34f, kInk);
    // The hub has the blue that ends the gradient of the disc in SettingsButton, so it reads as a
    // hole through the gear.
    c.FillCircle(cx, cy, r * 0.22f, kBlueDark);
}

void SettingsButton(Canvas& c) {
    Path disc = Path::Circle(55, 55, 50);
    c.Fill(Path::Circle(55, 60, 50), kShadow);
    c.Fill(disc, Paint::Linear({0, 5}, {0, 105}, Lighter(kBlue, 0.35f), kBlueDark));
    Shine(c, 42, 30, 24, 12, 0.45f);
    c.Stroke(disc, 5, kInk);
    Gear(c, 55, 56, 32);
}

// A loudspeaker with sound waves.
void Speaker(Canvas& c) {
    Path body = Path::Polygon({{34, 62}, {54, 62}, {80, 38}, {80, 122}, {54, 98}, {34, 98}});
    c.Stroke(body, 10, kInk);
    c.Fill(body, kWhite);
    // The wave is a curve between two points 2r apart in height, with its control point further
    // right. For r = 22 it runs from (99, 58) to (99, 102) and bulges to about x = 107; for r = 40
    // it bulges to 123.
    for (float r : {22.0f, 40.0f}) {
        Path wave;
        wave.MoveTo(88 + r * 0.5f, 80 - r).QuadTo(88 + r * 1.25f, 80, 88 + r * 0.5f, 80 + r);
        c.Stroke(wave, 14, kInk);
        c.Stroke(wave, 7, kWhite);
    }
}

// A phone buzzing between two wiggles.
void BuzzingPhone(Canvas& c) {
    Path phone = Path::RoundedRect(58, 34, 44, 92, 10);
    c.Stroke(phone, 10, kInk);
    c.Fill(phone, kWhite);
    c.Fill(Path::RoundedRect(65, 46, 30, 62, 4), kSky);
    c.FillCircle(80, 116, 4, kInk);
    // The two x values lie 46 to either side of 80, the middle of the phone.
    for (float x : {34.0f, 126.0f}) {
        Path wiggle;
        wiggle.MoveTo(x, 50).LineTo(x - 8, 64).LineTo(x + 8, 80).LineTo(x - 8, 96).LineTo(x, 110);
        c.Stroke(wiggle, 13, kInk);
        c.Stroke(wiggle, 6, kWhite);
    }
}

// A switch of the settings window: green with its picture while on, grey and struck through while off.
void SettingToggle(Canvas& c, void (*picture)(Canvas&), bool on) {
    // The picture must be drawn around (80, 80), as Speaker and BuzzingPhone are, because the
    // slash runs from 36 to 124 through that point. The slash comes last to lie over the picture.
    CandyButton(c, on ? kGreen : kGrey, 36);
    picture(c);
    if (on) return;
    Path slash;
    slash.MoveTo(36, 36).LineTo(124, 124);
    c.Stroke(slash, 18, kInk);
    c.Stroke(slash, 10, kRed);
}

} // namespace

// The names given here are the keys by which other code asks for the sprites: DebugWindow, for
// one, uses "ui/panel", "ui/button_blue" and "ui/button_small_grey". A renamed job needs its users
// changed too.
BakeJobs UiJobs() {
    namespace C = ArtCatalog;
    BakeJobs out;
    const std::pair<const char*, Color> buttons[] = {
        {"green", kGreen}, {"orange", kOrange}, {"blue", kBlue}, {"grey", kGrey}};
    // Init-captures: clang before 16 (clang-tidy) cannot capture a structured binding itself.
    for (const auto& [name, colour] : buttons)
        out.push_back(One(std::string("ui/button_") + name, C::kButtonSize.width, C::kButtonSize.height,
                          [colour = colour](Canvas& c) { CandyButton(c, colour, 34); }));
    // Small buttons exist only in green and grey, picked by position, so reordering the table
    // above changes which colours are baked.
    for (const auto& [name, colour] : {buttons[0], buttons[3]})
        out.push_back(One(std::string("ui/button_small_") + name, C::kSmallButtonSize.width,
                          C::kSmallButtonSize.height,
                          [colour = colour](Canvas& c) { CandyButton(c, colour, 28); }));
    // The width serves for both sides, so the icons are square whatever height the catalogue
    // gives.
    const int icon = C::kIconSize.width;
    out.push_back(One("ui/icon_speed", icon, icon, [](Canvas& c) { Bolt(c, 1); }));
    out.push_back(One("ui/icon_reward", icon, icon, MoneyBag));
    out.push_back(One("ui/icon_count", icon, icon, Pins));
    out.push_back(One("ui/icon_coin", icon, icon, [](Canvas& c) { Coin(c, 64); }));
    out.push_back(One("ui/icon_lock", icon, icon, [](Canvas& c) { Padlock(c, 1); }));
    out.push_back(One("ui/icon_star", icon, icon, StarIcon));
    out.push_back(One("ui/icon_video", icon, icon, VideoIcon));
    out.push_back(
        One("ui/coin_big", C::kCoinBigSize.width, C::kCoinBigSize.height, [](Canvas& c) { Coin(c, 120); }));
    out.push_back(One("ui/level_plate", C::kLevelPlateSize.width, C::kLevelPlateSize.height, LevelPlate));
    out.push_back(One("ui/bar_back", C::kBarBackSize.width, C::kBarBackSize.height, BarBack));
    out.push_back(One("ui/bar_fill", C::kBarFillSize.width, C::kBarFillSize.height, BarFill));
    out.push_back(
        One("ui/levelup_button", C::kLevelUpButtonSize.width, C::kLevelUpButtonSize.height, LevelUpButton));
    out.push_back(One("ui/panel", C::kPanelSize.width, C::kPanelSize.height, Panel));
    out.push_back(One("ui/close", C::kCloseSize.width, C::kCloseSize.height, Close));
    // The bar and the hand are the two sprites here that pass a pivot of their own; the rest leave
    // it to One.
    out.push_back(One("ui/top_bar", C::kTopBarSize.width, C::kTopBarSize.height, TopBar, C::kTopBarPivot.x,
                      C::kTopBarPivot.y));
    out.push_back(
        One("ui/net_on", C::kNetDotSize.width, C::kNetDotSize.height, [](Canvas& c) { NetDot(c, kGreen); }));
    out.push_back(
        One("ui/net_off", C::kNetDotSize.width, C::kNetDotSize.height, [](Canvas& c) { NetDot(c, kRed); }));
    out.push_back(
        One("ui/hand", C::kHandSize.width, C::kHandSize.height, Hand, C::kHandPivot.x, C::kHandPivot.y));
    out.push_back(One("ui/settings_button", C::kSettingsButtonSize.width, C::kSettingsButtonSize.height,
                      SettingsButton));
    // Each entry yields two sprites, for example "ui/sound_on" and "ui/sound_off". The painter is
    // a plain function pointer, so a new picture has to be a function or a lambda without
    // captures.
    const std::pair<const char*, void (*)(Canvas&)> toggles[] = {{"sound", Speaker}, {"vibro", BuzzingPhone}};
    for (const auto& [name, picture] : toggles)
        for (bool on : {true, false})
            out.push_back(One(std::string("ui/") + name + (on ? "_on" : "_off"), C::kToggleSize.width,
                              C::kToggleSize.height,
                              [picture = picture, on](Canvas& c) { SettingToggle(c, picture, on); }));
    return out;
}

} // namespace ProjectApp::Art
