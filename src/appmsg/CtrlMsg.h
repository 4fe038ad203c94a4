/*
 * Numbers the controller messages as 32-bit compile-time constants that serve as message ids. Zero
 * belongs to NULL_, so real messages start at 1 and need distinct values.
 */
#pragma once
#include <cstdint>

namespace ProjectApp {

// Controller messages. NULL is spelt NULL_ because NULL is a macro.
struct CtrlMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t Login_Succeed = 1;
    static constexpr std::uint32_t Login_ReloginWaitDelay = 2;
    static constexpr std::uint32_t Login_ReloginWaitDelayEnd = 3;
    static constexpr std::uint32_t Login_ReloginSucceed = 4;
    static constexpr std::uint32_t Preferences_Inited = 5;
    static constexpr std::uint32_t Info_Inited = 6;
    static constexpr std::uint32_t Info_Updated = 7;
    static constexpr std::uint32_t Game_StartBefore = 8;
    static constexpr std::uint32_t Game_Start = 9;
    static constexpr std::uint32_t ServerNewDays = 10;
    // The module messages start at 100, which leaves 11 to 99 free for further general ones.
    static constexpr std::uint32_t Module_InviteCountChange = 100;
    static constexpr std::uint32_t Module_GiftSwitchChange = 101;
    static constexpr std::uint32_t Module_RankCommissionChange = 102;
};

} // namespace ProjectApp
