/*
 * Turns HTML colour texts into engine colours. Init parses the constant texts and has to run
 * before the colour fields are read.
 */
#include "game/ColorConst.h"

#include <cstdint>

#include "framework/Exceptions.h"

namespace ProjectApp {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lets ParseHtml tell a bad character from the digit 0.
    return -1;
}

} // namespace

Engine::Color ColorConst::ParseHtml(const std::string& text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
        throw Quillon::FormatException("[ColorConst]not an HTML colour: " + text);
    // Alpha starts at 255, so a text without an alpha pair is opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four. "#7dfc46" becomes 125, 252, 70 with
    // alpha 255, while "#FFFFFF80" ends with alpha 128.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = Hex(text[1 + i * 2]), lo = Hex(text[2 + i * 2]);
        if (hi < 0 || lo < 0) throw Quillon::FormatException("[ColorConst]not an HTML colour: " + text);
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void ColorConst::Init() {
    AllWhite = ParseHtml(AllWhiteStr);
    HalfWhite = ParseHtml(HalfWhiteStr);
    AllBlack = ParseHtml(AllBlackStr);
    Red = ParseHtml(RedStr);
    Green = ParseHtml(GreenStr);
    Blue = ParseHtml(BlueStr);
}

} // namespace ProjectApp
