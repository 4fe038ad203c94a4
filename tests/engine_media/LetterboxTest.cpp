#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace {

using Engine::Letterbox;
using Engine::Vector2;

struct Case {
    const char* name;
    int windowW, windowH, outputW, outputH;
    // Window points of the picture's top-left and bottom-right corners.
    Vector2 topLeft, bottomRight;
};

// The picture's corners land on the design's corners whatever the window's shape and whatever
// the screen's pixels per point: the default window, the design size, a wide window (bars at the
// sides), a tall one (bars above and below), and high-DPI screens drawing two pixels a point.
TEST(Letterbox, ThePicturesCornersAreTheDesignsCorners) {
    const Case cases[] = {
        {"default", 540, 960, 540, 960, {0, 0}, {540, 960}},
        {"design", 1080, 1920, 1080, 1920, {0, 0}, {1080, 1920}},
        {"wide", 1920, 1080, 1920, 1080, {656.25f, 0}, {1263.75f, 1080}},
        {"tall", 1080, 2400, 1080, 2400, {0, 240}, {1080, 2160}},
        {"high-DPI default", 540, 960, 1080, 1920, {0, 0}, {540, 960}},
        {"high-DPI wide", 960, 540, 1920, 1080, {328.125f, 0}, {631.875f, 540}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.windowW, c.windowH, c.outputW, c.outputH);
        const Vector2 tl = box.WindowToScreen(c.topLeft.x, c.topLeft.y);
        const Vector2 br = box.WindowToScreen(c.bottomRight.x, c.bottomRight.y);
        // The viewport is placed on whole design pixels: within one of the exact corner.
        EXPECT_NEAR(tl.x, 0, 1) << c.name;
        EXPECT_NEAR(tl.y, 1920, 1) << c.name;
        EXPECT_NEAR(br.x, 1080, 1) << c.name;
        EXPECT_NEAR(br.y, 0, 1) << c.name;
        // The middle of the window is the middle of the design.
        const Vector2 mid = box.WindowToScreen(c.windowW / 2.0f, c.windowH / 2.0f);
        EXPECT_NEAR(mid.x, 540, 1) << c.name;
        EXPECT_NEAR(mid.y, 960, 1) << c.name;
    }
}

// The default window halves the design: the point (270, 575), where "Got it!" is drawn in it,
// is design (540, 770), not twice as far from the corner.
TEST(Letterbox, TheDefaultWindowIsHalfTheDesign) {
    const Letterbox box = Letterbox::Fit(540, 960, 540, 960);
    EXPECT_FLOAT_EQ(box.scale, 0.5f);
    const Vector2 p = box.WindowToScreen(270, 575);
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 1920 - 1150);
    // A point on a wide window's bar lies outside the design.
    const Vector2 bar = Letterbox::Fit(1920, 1080, 1920, 1080).WindowToScreen(100, 500);
    EXPECT_LT(bar.x, 0);
}

} // namespace
