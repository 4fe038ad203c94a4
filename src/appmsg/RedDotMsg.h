/*
 * Sets both zero values of its message group, BASE and NULL_.
 */
#pragma once
#include <cstdint>

namespace ProjectApp {

struct RedDotMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
};

} // namespace ProjectApp
