#pragma once

#include "engine/art/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextRun {
    std::string text; // UTF-8, may contain '\n'
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Splits label text into runs by its <color=…> and <b> tags. Tags nest; a closing tag that
// matches nothing and any other bracketed text stay literal, as a player would want to see them.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool richText = true);

// "red", "#RRGGBB" or "#RRGGBBAA" (case-insensitive).
std::optional<Color> ParseColor(std::string_view spec);

// The text with the tags removed.
std::string StripRichText(std::string_view text);

} // namespace Engine
