/*
 * Message numbers that overlap those of AppMsg, so the two sets are not interchangeable.
 */
#pragma once
#include <cstdint>

namespace Quillon {

struct MainThreadMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t App_Focus_True = 1;
    static constexpr std::uint32_t App_Pause_False = 2;
};

} // namespace Quillon
