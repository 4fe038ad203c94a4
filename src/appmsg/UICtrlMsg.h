/*
 * Numbers the UI update messages from 1, leaving 0 to NULL_.
 */
#pragma once
#include <cstdint>

namespace ProjectApp {

struct UICtrlMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t UpdateUI_ShowNeed = 1;
    static constexpr std::uint32_t UpdateUI_ShowMust = 2;
};

} // namespace ProjectApp
