#pragma once

#include "engine/render/SdlPtr.h"
#include "engine/text/RichText.h"

#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    int size = 32;
    Color color = Color::White();
    bool bold = false;
    bool richText = true;
    HorizontalAlign align = HorizontalAlign::Left;
    float maxWidth = 0; // wrap at word boundaries beyond this width; 0 = no wrapping
    float lineSpacing = 1.0f;
};

struct TextFonts {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Chinese texts: DejaVu has no CJK glyphs.
    std::string fallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// Lays out and renders text through SDL_ttf, falling back glyph by glyph to the CJK face.
class TextRenderer {
public:
    explicit TextRenderer(TextFonts fonts = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Size {
        int width = 0, height = 0;
    };
    Size Measure(std::string_view text, const TextStyle& style);
    // The largest size in [minSize, maxSize] whose block fits the box (minSize when none does).
    int FitSize(std::string_view text, TextStyle style, float boxWidth, float boxHeight, int minSize,
                int maxSize);
    // The text block, lines aligned within it; nullptr for empty text.
    SurfacePtr Render(std::string_view text, const TextStyle& style);

    static TextRenderer& Shared();

private:
    enum class Face { Regular, Bold, Fallback };
    struct Segment {
        std::string text;
        Color color;
        Face face;
        int width = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        int width = 0;
    };

    TextFonts fonts;
    std::map<std::pair<Face, int>, TTF_Font*> cache;

    TTF_Font* Font(Face face, int size);
    std::vector<Line> Layout(std::string_view text, const TextStyle& style);
    int LineHeight(const TextStyle& style);
    int SegmentWidth(const Segment& s, int size);
};

} // namespace Engine
