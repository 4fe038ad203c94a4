#pragma once
// The game's colours, parsed from their HTML texts by Init.
#include <string>

#include "engine/art/Color.h"

namespace ProjectApp {

struct ColorConst {
    static constexpr const char* AllWhiteStr = "#FFFFFFFF";
    static constexpr const char* HalfWhiteStr = "#FFFFFF80";
    static constexpr const char* AllBlackStr = "#000000FF";
    static constexpr const char* RedStr = "#ff4348";
    static constexpr const char* GreenStr = "#7dfc46";
    static constexpr const char* BlueStr = "#27bbe5FF";

    static inline Engine::Color AllWhite, HalfWhite, AllBlack, Red, Green, Blue;

    static void Init();
    // "#RRGGBB" or "#RRGGBBAA"; anything else raises FormatException.
    static Engine::Color ParseHtml(const std::string& text);
};

} // namespace ProjectApp
