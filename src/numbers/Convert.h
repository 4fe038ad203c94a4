#pragma once
// Floating-point to integer conversions as the platform performs them, defined for every input
// (a plain C++ cast is undefined outside the target's range).
#include <cstdint>

namespace Quillon {

class Convert {
public:
    // Rounds to the nearest integer, ties to even; NaN or a result outside the range raises
    // OverflowException.
    static std::int32_t ToInt32(double value);
    static std::int64_t ToInt64(double value);

    // A cast: truncates toward zero; NaN and values outside the range give the minimum, as the
    // desktop processor's conversion does.
    static std::int32_t TruncateToInt32(double value) noexcept;
};

} // namespace Quillon
