/*
 * Numbers the project's channel messages upwards from a base of 1000.
 */
#pragma once
#include <cstdint>

namespace ProjectApp {

struct ChannelMsg {
    static constexpr std::uint32_t BASE = 1000;
    static constexpr std::uint32_t OnLoginBindToken = 1001;
};

} // namespace ProjectApp
