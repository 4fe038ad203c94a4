/*
 * Turns marked-up label text into runs of uniform colour and weight. ParseRichText scans for
 * bracket pairs and hands their content to ParseTag, which relies on ParseColor for colour values.
 * Open colours form a stack and bold is a counter, so the state at any moment gives the look of
 * the next piece of text. StripRichText reuses the same scan, so it drops exactly the tags that
 * rendering would consume.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taken as unsigned char because std::tolower is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr std::array<std::pair<std::string_view, Color>, 18> kNamedColors{{
    {"black", Color::FromBytes(0, 0, 0)},
    {"white", Color::FromBytes(255, 255, 255)},
    {"red", Color::FromBytes(255, 0, 0)},
    {"green", Color::FromBytes(0, 128, 0)},
    {"lime", Color::FromBytes(0, 255, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},
    {"yellow", Color::FromBytes(255, 255, 0)},
    {"cyan", Color::FromBytes(0, 255, 255)},
    {"aqua", Color::FromBytes(0, 255, 255)},
    {"magenta", Color::FromBytes(255, 0, 255)},
    {"grey", Color::FromBytes(128, 128, 128)},
    {"gray", Color::FromBytes(128, 128, 128)},
    {"orange", Color::FromBytes(255, 165, 0)},
    {"purple", Color::FromBytes(128, 0, 128)},
    {"brown", Color::FromBytes(165, 42, 42)},
    {"silver", Color::FromBytes(192, 192, 192)},
    {"navy", Color::FromBytes(0, 0, 128)},
    {"maroon", Color::FromBytes(128, 0, 0)},
}};

struct Tag {
    enum class Kind { ColorOpen, ColorClose, BoldOpen, BoldClose } kind;
    Color color;
};

// Takes the text between the brackets. An unknown tag or a bad colour gives nullopt, which makes
// the caller keep the text literal.
std::optional<Tag> ParseTag(std::string_view inner) {
    std::string t = Lower(inner);
    if (t == "b") return Tag{Tag::Kind::BoldOpen, {}};
    if (t == "/b") return Tag{Tag::Kind::BoldClose, {}};
    if (t == "/color") return Tag{Tag::Kind::ColorClose, {}};
    if (t.rfind("color=", 0) == 0) {
        // Lowercasing keeps the length, so offset 6 skips "color=" in the original as well.
        std::string_view value = inner.substr(6);
        // The size check keeps a lone quote mark from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (auto c = ParseColor(value)) return Tag{Tag::Kind::ColorOpen, *c};
    }
    return std::nullopt;
}

} // namespace

std::optional<Color> ParseColor(std::string_view spec) {
    if (!spec.empty() && spec.front() == '#') {
        std::string_view hex = spec.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts opaque, so the six-digit form needs no case of its own.
        std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one byte: "80" gives 8 * 16 + 0 = 128.
            bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    std::string name = Lower(spec);
    for (const auto& [n, c] : kNamedColors)
        if (n == name) return c;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool richText) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so colors.back() is valid
    // throughout.
    std::vector<Color> colors{baseColor};
    int boldDepth = 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        bool bold = boldDepth > 0;
        // Merges with the previous run when the look is unchanged: "a<b></b>c" gives the single
        // run "ac", not two.
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == bold)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), colors.back(), bold});
    };
    if (!richText) {
        append(text);
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, open - i));
        size_t close = text.find('>', open);
        if (close == std::string_view::npos) {
            append(text.substr(open));
            break;
        }
        auto tag = ParseTag(text.substr(open + 1, close - open - 1));
        bool consumed = false;
        if (tag) {
            switch (tag->kind) {
            case Tag::Kind::ColorOpen:
                colors.push_back(tag->color);
                consumed = true;
                break;
            case Tag::Kind::ColorClose:
                // Only the base colour left means no colour tag is open, so this closing tag stays
                // unconsumed and is shown as text.
                if (colors.size() > 1) {
                    colors.pop_back();
                    consumed = true;
                }
                break;
            case Tag::Kind::BoldOpen:
                ++boldDepth;
                consumed = true;
                break;
            case Tag::Kind::BoldClose:
                if (boldDepth > 0) {
                    --boldDepth;
                    consumed = true;
                }
                break;
            }
        }
        if (consumed) {
            i = close + 1;
        } else {
            // Emits just the '<' and rescans right behind it, since a real tag may start before
            // the '>' that was found: in "1 < 2 <b>x</b>" the first try reads " 2 <b", fails, and
            // the next one finds <b>.
            append(text.substr(open, 1));
            i = open + 1;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : ParseRichText(text, Color::White()))
        out += r.text;
    return out;
}

} // namespace Engine
