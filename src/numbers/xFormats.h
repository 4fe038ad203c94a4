#pragma once
// Timer texts for the boost, rush and bomb counters.
#include "numbers/Convert.h"

#include <concepts>
#include <string>

namespace Tolvix {

class xFormats {
public:
    // "MM:SS" of the value in whole seconds (rounded to nearest, ties to even). Hours are not
    // shown: 3700 seconds read "01:40". A value beyond 32 bits raises OverflowException.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string ToTime(T value) { return ToTimeSeconds(Quillon::Convert::ToInt32(double(value))); }

private:
    static std::string ToTimeSeconds(int seconds);
};

} // namespace Tolvix
