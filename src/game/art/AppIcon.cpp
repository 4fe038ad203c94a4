/*
 * Paints the icon back to front on a canvas of the requested size, then saves one PNG per theme
 * size. Coordinates are written in 256-unit design space and brought to pixels by one factor,
 * through px for single lengths and a transform for whole paths. Paint order matters, since later
 * shapes cover earlier ones and the blend mode decides what may fall outside the tile.
 */
#include "game/art/AppIcon.h"

#include "game/art/ArtTools.h"
#include "game/art/Palette.h"
#include "game/art/SkittleArt.h"

#include <SDL2/SDL_image.h>

#include <stdexcept>
#include <string>

namespace ProjectApp {
namespace {

using namespace Art;
using namespace Palette;

// The icon is designed on a 256-unit tile and scaled at draw time.
constexpr float kDesign = 256;
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

} // namespace

Engine::SurfacePtr AppIcon::Render(int size) {
    // At size 64 the factor is 0.25: the 240-unit tile becomes 60 pixels wide and a 6-unit outline
    // 1.5 pixels.
    const float s = static_cast<float>(size) / kDesign;
    const Xform toPixels = Xform::Scale(s, s);
    auto px = [&](float v) { return v * s; };
    Canvas c(size, size);

    // The tile: sky at the top, a wooden lane floor at the bottom.
    const Path tile = Transformed(Path::RoundedRect(8, 8, 240, 240, 54), toPixels);
    c.Fill(tile,
           Paint::Linear({0, px(8)}, {0, px(248)}, {{0, Lighter(kSky, 0.35f)}, {0.62f, kSky}, {1, kBlue}}));
    // Atop paints only where the tile already has coverage. The floor spans all 256 units while
    // the tile ends at 8 and 248, so without it the floor would spill past the rounded corners.
    c.SetBlend(Engine::Art::Blend::Atop);
    c.Fill(Path::Rect(0, px(182), px(kDesign), px(74)),
           Paint::Linear({0, px(182)}, {0, px(248)}, kWoodLight, kWoodDark));
    for (float x : {56.0f, 128.0f, 200.0f})
        c.Fill(Path::Rect(px(x), px(182), px(3), px(74)), Color(1, 1, 1, 0.25f));
    c.SetBlend(Engine::Art::Blend::Over);

    // The skittle, standing on the floor at the right.
    const Xform pinPlace = Xform::Translate(px(146), px(30)) * Xform::Scale(s * 1.02f, s * 1.02f);
    const Path pin = Transformed(BowlingPinOutline(), pinPlace);
    c.Fill(pin, Paint::Linear({px(146), 0}, {px(214), 0},
                              {{0, Color::FromBytes(206, 210, 228)},
                               {0.35f, kWhite},
                               {1, Color::FromBytes(176, 180, 204)}}));
    // The neck's red bands, following its taper (in the skittle's own units).
    c.Fill(Transformed(Path::Polygon({{22.5f, 50}, {47.5f, 50}, {46, 57}, {24, 57}}), pinPlace), kRed);
    c.Fill(Transformed(Path::Polygon({{25.5f, 63}, {44.5f, 63}, {44.6f, 70}, {25.4f, 70}}), pinPlace), kRed);
    // Stroked after the bands so that the ink covers their ends.
    c.Stroke(pin, px(6), kInk);

    // The ball, rolling in from the left.
    const float bx = px(92), by = px(170), br = px(58);
    // Drawn before the ball, which then hides the shadow's upper part.
    SoftShadow(c, bx + px(6), px(226), px(52), px(10));
    const Path ball = Path::Circle(bx, by, br);
    c.Fill(ball, Paint::Radial({bx - px(20), by - px(22)}, br * 1.6f,
                               {{0, Lighter(kPink, 0.3f)}, {0.4f, kPink}, {1, kPinkDark}}));
    const Point holes[] = {
        {bx + px(10), by - px(28)}, {bx + px(30), by - px(12)}, {bx + px(14), by + px(12)}};
    for (int i = 0; i < 3; ++i)
        c.FillCircle(holes[i].x, holes[i].y, px(i == 2 ? 10 : 8), Color::FromBytes(90, 30, 60));
    Shine(c, bx - px(24), by - px(26), px(14), px(9), 0.8f);
    c.Stroke(ball, px(6), kInk);

    // Speed lines behind the ball.
    for (int i = 0; i < 3; ++i) {
        // The lines lie at 144, 170 and 196 units, evenly about the ball's centre; the middle one
        // is 14 units long, the others 8.
        const float y = by - px(26) + px(26) * static_cast<float>(i);
        Path line;
        line.MoveTo(px(22), y).LineTo(px(i == 1 ? 36.0f : 30.0f), y);
        c.Stroke(line, px(8), Color(1, 1, 1, 0.85f));
    }

    // The tile's outline comes last, over the floor's edges, and needs the Over blend: half its
    // width lies outside the tile, where Atop would drop it.
    c.Stroke(tile, px(6), kInk);
    return c.ToSurface();
}

void AppIcon::WriteThemeSizes(const std::filesystem::path& dir, const std::string& name) {
    for (int size : kThemeSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / sizeName / "apps";
        // Folders that already exist are no error; a failure throws filesystem_error, which is
        // itself a std::runtime_error.
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        Engine::SurfacePtr icon = Render(size);
        // Zero means success. A failure stops the loop, and the smaller sizes already written stay
        // on disk.
        if (IMG_SavePNG(icon.get(), file.c_str()) != 0)
            throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

} // namespace ProjectApp
