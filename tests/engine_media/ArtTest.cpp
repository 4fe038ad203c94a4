#include "engine/art/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::Art;

TEST(Canvas, CircleIsSolidInsideTransparentOutsideAndSoftAtTheEdge) {
    Canvas c(40, 40);
    c.FillCircle(20, 20, 10.5f, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(c.PixelAt(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(20, 20).r, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(2, 2).a, 0.0f);
    // The pixel straddling the rim is partly covered.
    float rim = c.PixelAt(30, 20).a;
    EXPECT_GT(rim, 0.3f);
    EXPECT_LT(rim, 0.7f);
}

TEST(Canvas, EvenOddRingLeavesTheHoleAndStrokeCoversTheOutline) {
    Canvas c(40, 40);
    Path ring = Path::Circle(20, 20, 15);
    ring.Append(Path::Circle(20, 20, 8));
    c.Fill(ring, Color(0, 0, 1, 1), FillRule::EvenOdd);
    EXPECT_FLOAT_EQ(c.PixelAt(20, 20).a, 0.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(20, 8).a, 1.0f);

    Canvas s(40, 40);
    s.Stroke(Path::RoundedRect(5, 5, 30, 30, 6), 4, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(s.PixelAt(20, 20).a, 0.0f);
    EXPECT_GT(s.PixelAt(20, 5).a, 0.9f);
}

TEST(Canvas, GradientsAndCompositingReachTheSurface) {
    Canvas c(100, 10);
    c.Fill(Path::Rect(0, 0, 100, 10), Paint::Linear({0, 0}, {100, 0}, Color(1, 0, 0, 1), Color(0, 0, 1, 1)));
    EXPECT_GT(c.PixelAt(2, 5).r, 0.9f);
    EXPECT_GT(c.PixelAt(97, 5).b, 0.9f);
    c.Fill(Path::Rect(40, 0, 20, 10), Color(1, 1, 1, 0.5f));
    Color mid = c.PixelAt(50, 5);
    EXPECT_NEAR(mid.g, 0.5f, 0.02f);

    SurfacePtr surf = c.ToSurface();
    ASSERT_EQ(surf->format->format, kSurfaceFormat);
    Uint32 px = static_cast<Uint32*>(surf->pixels)[5 * surf->pitch / 4 + 2];
    EXPECT_EQ(px >> 24, 255u);
    EXPECT_GT((px >> 16) & 0xFF, 230u);
}

TEST(Canvas, BlendModesPaintOntoCutOutAndEraseWhatIsDrawn) {
    struct Case {
        Blend mode;
        float insideAlpha, outsideAlpha, untouchedAlpha; // square pixel under the disc, beside it, far corner
        float insideRed;
    };
    // A blue square on the left half, then a red disc over its right edge with each mode.
    const Case cases[] = {
        {Blend::Over, 1, 1, 1, 1},   // the disc is painted everywhere it covers
        {Blend::Atop, 1, 0, 1, 1},   // only onto the square; nothing beside it
        {Blend::Inside, 1, 0, 0, 0}, // keeps the square under the disc, the rest goes
        {Blend::Erase, 0, 0, 1, 0},  // a round bite out of the square
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        Canvas c(40, 20);
        c.Fill(Path::Rect(0, 0, 20, 20), Color(0, 0, 1, 1));
        c.SetBlend(k.mode);
        c.FillCircle(20, 10, 6, Color(1, 0, 0, 1));
        EXPECT_NEAR(c.PixelAt(17, 10).a, k.insideAlpha, 1e-4f);
        if (k.insideAlpha > 0) {
            EXPECT_NEAR(c.PixelAt(17, 10).r, k.insideRed, 1e-4f);
        }
        EXPECT_NEAR(c.PixelAt(23, 10).a, k.outsideAlpha, 1e-4f);
        EXPECT_NEAR(c.PixelAt(2, 2).a, k.untouchedAlpha, 1e-4f);
    }
}

TEST(Canvas, CropCopiesARectangleAndLeavesTheOutsideClear) {
    Canvas c(20, 20);
    c.Fill(Path::Rect(10, 10, 10, 10), Color(0, 1, 0, 1));
    Canvas part = c.Crop(5, 5, 20, 10);
    EXPECT_EQ(part.Width(), 20);
    EXPECT_EQ(part.Height(), 10);
    EXPECT_FLOAT_EQ(part.PixelAt(2, 2).a, 0.0f);
    EXPECT_FLOAT_EQ(part.PixelAt(7, 7).g, 1.0f);
    EXPECT_FLOAT_EQ(part.PixelAt(17, 7).a, 0.0f); // beyond the source canvas
}

// Gentle turns are joined without gaps on their outer side, sharp ones with round joins.
TEST(Canvas, StrokedCurvesAndCornersHaveNoGaps) {
    // An 18-gon turns 20 degrees at every corner; a thick line opens a visible notch there unless
    // the join fills it.
    std::vector<Point> corners;
    for (int i = 0; i < 18; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 18;
        corners.push_back({50 + 30 * std::cos(a), 50 + 30 * std::sin(a)});
    }
    Canvas c(100, 100);
    c.Stroke(Path::Polygon(corners), 16, Color(1, 0, 0, 1));
    for (int i = 0; i < 18; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 18;
        EXPECT_GT(
            c.PixelAt(static_cast<int>(50 + 36.5f * std::cos(a)), static_cast<int>(50 + 36.5f * std::sin(a)))
                .a,
            0.9f)
            << i;
    }
    Canvas v(40, 40);
    v.Stroke(Path().MoveTo(5, 35).LineTo(20, 5).LineTo(35, 35), 6, Color(0, 0, 1, 1));
    EXPECT_GT(v.PixelAt(20, 3).a, 0.9f); // the outside of the sharp corner is rounded over
}
