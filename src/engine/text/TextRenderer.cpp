/*
 * Lays out styled UTF-8 text and draws it into one surface. Layout splits the runs from
 * ParseRichText into words, picks a face per glyph, measures the pieces and fills lines. Measure
 * and Render both build on it, so a measured size matches the rendered block, and FitSize searches
 * sizes through Measure. Font opens each face and size once and keeps it in a cache until the
 * destructor, so the font pointers passed around here are borrowed and must not be closed.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

// Decodes one UTF-8 code point at i, advancing i; malformed bytes come back as U+FFFD.
Uint32 NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: for C3 A9, C3 & 1F = 3, then 3 * 64 + 41 = 233,
    // which is U+00E9.
    Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Skips one byte only, so decoding picks up again at the next valid lead byte.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

TextRenderer::TextRenderer(TextFonts f) : fonts(std::move(f)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : cache)
        TTF_CloseFont(font);
    TTF_Quit();
}

TextRenderer& TextRenderer::Shared() {
    static TextRenderer shared;
    return shared;
}

TTF_Font* TextRenderer::Font(Face face, int size) {
    size = std::max(size, 1);
    auto key = std::make_pair(face, size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string& path = face == Face::Regular ? fonts.regular
                              : face == Face::Bold  ? fonts.bold
                                                    : fonts.fallback;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, 0);
    // Without a bold file, the regular one is thickened by style. It is opened afresh rather than
    // taken from the cache, because the style sticks to the font and would embolden regular text
    // too.
    if (!font && face == Face::Bold) {
        font = TTF_OpenFontIndex(fonts.regular.c_str(), size, 0);
        if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    cache[key] = font;
    return font;
}

int TextRenderer::LineHeight(const TextStyle& style) {
    // Measured on the regular face alone, so lines keep an even pitch whatever bold or fallback
    // glyphs they hold.
    return static_cast<int>(
        std::lround(TTF_FontLineSkip(Font(Face::Regular, style.size)) * style.lineSpacing));
}

int TextRenderer::SegmentWidth(const Segment& s, int size) {
    int w = 0, h = 0;
    if (s.text.empty()) return 0;
    TTF_SizeUTF8(Font(s.face, size), s.text.c_str(), &w, &h);
    return w;
}

// Works in two passes: first text into words, then words into lines. Even empty text gives one
// empty line.
std::vector<TextRenderer::Line> TextRenderer::Layout(std::string_view text, const TextStyle& style) {
    // Words are the unit of wrapping; each word keeps its per-glyph faces and colours.
    struct Word {
        std::vector<Segment> segments;
        bool newlineAfter = false;
        bool spaceAfter = false;
    };
    std::vector<Word> words(1);
    TTF_Font* primary = Font(style.bold ? Face::Bold : Face::Regular, style.size);
    TTF_Font* fallback = nullptr;
    for (const TextRun& run : ParseRichText(text, style.color, style.richText)) {
        Face runFace = (run.bold || style.bold) ? Face::Bold : Face::Regular;
        TTF_Font* runFont = runFace == Face::Bold ? Font(Face::Bold, style.size) : primary;
        size_t i = 0;
        while (i < run.text.size()) {
            size_t start = i;
            Uint32 cp = NextCodePoint(run.text, i);
            // A separator is noted on the word before it and starts a new word. Repeated spaces
            // thus make empty words, which keeps "a  b" two spaces wide.
            if (cp == '\n' || cp == ' ') {
                (cp == '\n' ? words.back().newlineAfter : words.back().spaceAfter) = true;
                words.emplace_back();
                continue;
            }
            Face face = runFace;
            // ASCII is taken to be in every face. The fallback font is opened only once a glyph is
            // missing, so other text does without its file.
            if (cp > 0x7F && !TTF_GlyphIsProvided32(runFont, cp)) {
                if (!fallback) fallback = Font(Face::Fallback, style.size);
                // A glyph that no face has stays with the run's own face.
                if (TTF_GlyphIsProvided32(fallback, cp)) face = Face::Fallback;
            }
            auto& segs = words.back().segments;
            std::string_view piece = std::string_view(run.text).substr(start, i - start);
            // A change of colour or face starts a new segment but not a new word, so a word
            // coloured halfway through never breaks there.
            if (!segs.empty() && segs.back().face == face && segs.back().color == run.color)
                segs.back().text.append(piece);
            else
                segs.push_back({std::string(piece), run.color, face});
            // CJK text has no spaces: every ideograph may end a line.
            if (face == Face::Fallback && style.maxWidth > 0) words.emplace_back();
        }
    }

    int spaceWidth = 0, h = 0;
    TTF_SizeUTF8(primary, " ", &spaceWidth, &h);
    std::vector<Line> lines(1);
    bool pendingSpace = false;
    for (Word& word : words) {
        int wordWidth = 0;
        for (Segment& s : word.segments)
            wordWidth += (s.width = SegmentWidth(s, style.size));
        Line& line = lines.back();
        // Spaces at the start of a line are dropped.
        int gap = pendingSpace && !line.segments.empty() ? spaceWidth : 0;
        // With maxWidth 100, a line at 60, a gap of 5 and a word of 40 make 105, so the word moves
        // down and the gap is dropped. A word too wide for an empty line stays whole and
        // overflows.
        if (style.maxWidth > 0 && !line.segments.empty() && line.width + gap + wordWidth > style.maxWidth) {
            lines.emplace_back();
            gap = 0;
        }
        // Fetched again because emplace_back may have moved the lines and left the earlier
        // reference dangling.
        Line& target = lines.back();
        if (gap > 0) {
            target.segments.push_back({" ", target.segments.back().color, Face::Regular, gap});
            target.width += gap;
        }
        for (Segment& s : word.segments)
            target.segments.push_back(std::move(s));
        target.width += wordWidth;
        pendingSpace = word.spaceAfter;
        // A newline opens the next line at once, so a trailing one adds an empty line to the
        // height.
        if (word.newlineAfter) {
            lines.emplace_back();
            pendingSpace = false;
        }
    }
    return lines;
}

TextRenderer::Size TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    auto lines = Layout(text, style);
    Size s;
    for (const Line& l : lines)
        s.width = std::max(s.width, l.width);
    s.height = LineHeight(style) * static_cast<int>(lines.size());
    return s;
}

// Binary search, which relies on text that overflows at one size also overflowing at larger ones.
// For sizes 10 to 20 where 13 is the largest that fits, it tries 15, 12, 13 and 14 and returns 13.
int TextRenderer::FitSize(std::string_view text, TextStyle style, float boxWidth, float boxHeight,
                          int minSize, int maxSize) {
    // Lifts the lower bound to 1 and an upper bound below it to the same value, so at least one
    // size is tried.
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize), best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        style.size = mid;
        Size s = Measure(text, style);
        if (s.width <= boxWidth && s.height <= boxHeight) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

SurfacePtr TextRenderer::Render(std::string_view text, const TextStyle& style) {
    auto lines = Layout(text, style);
    int blockWidth = 0;
    for (const Line& l : lines)
        blockWidth = std::max(blockWidth, l.width);
    int lineHeight = LineHeight(style);
    // Text made only of spaces and newlines has no width either and gives nullptr too.
    if (blockWidth == 0) return nullptr;
    SurfacePtr block = MakeSurface(blockWidth, lineHeight * static_cast<int>(lines.size()));
    SDL_FillRect(block.get(), nullptr, 0);
    // Reference for the baseline: against an ascent of 30, a face with 34 starts 4 pixels higher.
    int ascent = TTF_FontAscent(Font(Face::Regular, style.size));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Aligned within the widest line, not maxWidth: a line of 120 in a block of 200 starts at
        // 40 centred, or at 80 on the right.
        int x = style.align == HorizontalAlign::Left     ? 0
                : style.align == HorizontalAlign::Center ? (blockWidth - line.width) / 2
                                                         : blockWidth - line.width;
        for (const Segment& s : line.segments) {
            // Gaps hold no pixels and only move x on; Layout never puts a space inside a word, so
            // no other segment matches.
            if (s.text != " ") {
                TTF_Font* font = Font(s.face, style.size);
                SDL_Color c{s.color.R8(), s.color.G8(), s.color.B8(), s.color.A8()};
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, s.text.c_str(), c));
                if (glyphs) {
                    // Faces differ in ascent: share one baseline across the line.
                    SDL_Rect dst{x, static_cast<int>(li) * lineHeight + ascent - TTF_FontAscent(font),
                                 glyphs->w, glyphs->h};
                    // Copy, not blend: blending onto the transparent block would darken the edges.
                    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &dst);
                }
            }
            x += s.width;
        }
    }
    return block;
}

} // namespace Engine
