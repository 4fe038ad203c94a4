/*
 * Checks how tagged text is split into runs of one colour and weight, and how the renderer
 * colours, measures, wraps and fits such text. The renderer is judged by pixels and by comparing
 * sizes, so no exact glyph widths are assumed.
 */
#include "engine/text/RichText.h"
#include "engine/text/TextRenderer.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(RichText, TagsSplitRunsAndUnknownTagsStayLiteral) {
    const Color base = Color::White();
    // A run is its text, colour and bold flag. A closing tag brings back what held outside it, so
    // c in the second case is in base again. The last two digits of an eight-digit colour are
    // alpha, hex 80 being 128. Tags that are refused join the text around them in one run.
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", base, false}}},
        {"a<color=red>b</color>c",
         {{"a", base, false}, {"b", Color::FromBytes(255, 0, 0), false}, {"c", base, false}}},
        {"<color=#00FF0080>x</color>", {{"x", Color::FromBytes(0, 255, 0, 128), false}}},
        {"<b>x<color=#0000ff>y</color></b>", {{"x", base, true}, {"y", Color::FromBytes(0, 0, 255), true}}},
        {"<i>1 < 2</b>", {{"<i>1 < 2</b>", base, false}}},
        {"<color=nocolour>x", {{"<color=nocolour>x", base, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false), (std::vector<TextRun>{{"<b>x</b>", base, false}}));
    EXPECT_EQ(StripRichText("<color=yellow>$</color>12"), "$12");
    EXPECT_FALSE(ParseColor("#12345").has_value());
}

TEST(TextRenderer, RendersColouredRunsAndChineseThroughTheFallback) {
    TextRenderer& tr = TextRenderer::Shared();
    TextStyle style;
    style.size = 40;
    SurfacePtr s = tr.Render("<color=#ff0000>RR</color><color=#0000ff>BB</color>", style);
    ASSERT_TRUE(s);
    // Sample the brightest pixel of each half: red on the left, blue on the right.
    auto brightest = [&](int x0, int x1) {
        Uint32 best = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = x0; x < x1; ++x) {
                // pitch is in bytes and may exceed the visible width, so rows are found by pitch /
                // 4 and not by w.
                Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
                // Compares the top byte, the alpha, which finds a fully covered pixel and passes
                // over the soft glyph edges.
                if ((p >> 24) > (best >> 24)) best = p;
            }
        return best;
    };
    Uint32 left = brightest(0, s->w / 2), right = brightest(s->w / 2, s->w);
    EXPECT_EQ(left & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(right & 0xFFFFFF, 0x0000FFu);

    auto latin = tr.Measure("ab", style);
    auto chinese = tr.Measure("提现", style);
    EXPECT_GT(chinese.width,
              latin.width); // ideographs are wide; missing glyphs would be boxes of the same width
    SurfacePtr cjk = tr.Render("提现", style);
    ASSERT_TRUE(cjk);

    style.maxWidth = 150;
    auto wrapped = tr.Measure("one two three four", style);
    EXPECT_LE(wrapped.width, 150);
    EXPECT_GT(wrapped.height, tr.Measure("one", style).height);
    EXPECT_EQ(tr.FitSize("hello", TextStyle{}, 1000, 1000, 10, 60), 60);
    int fitted = tr.FitSize("hello world", TextStyle{}, 100, 100, 10, 60);
    EXPECT_LT(fitted, 60);
    // Lifts the 150 limit set above, so the fitted size is measured without that wrapping.
    style.maxWidth = 0;
    style.size = fitted;
    EXPECT_LE(tr.Measure("hello world", style).width, 100);
}
