/*
 * Numbers the model messages from 1, leaving 0 to NULL_. The values overlap with those of CtrlMsg,
 * so an id has meaning only within its group.
 */
#pragma once
#include <cstdint>

namespace ProjectApp {

struct ModelMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t Database_UpdateUSD = 1;
    static constexpr std::uint32_t Database_UpdateCredit = 2;
    static constexpr std::uint32_t Database_UpdateGPCard = 3;
    static constexpr std::uint32_t Database_UpdateSpecCoin = 4;
};

} // namespace ProjectApp
