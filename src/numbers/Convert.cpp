/*
 * Turns doubles into integers by testing the range before the cast, so a bad value either raises
 * or yields the minimum.
 */
#include "numbers/Convert.h"

#include "framework/Exceptions.h"

#include <cmath>
#include <limits>

namespace Quillon {

namespace {
template <typename T> T RoundedChecked(double value, const char* typeName) {
    const double rounded = std::nearbyint(value); // the default rounding mode: ties to even
    // 2^31 and 2^63 are exact doubles; the range is [-2^k, 2^k).
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    // Negated so that NaN, which fails every comparison, also raises. The test has to follow the
    // rounding: 2147483647.5 becomes 2^31 and is refused for an Int32.
    if (!(rounded >= -limit && rounded < limit))
        throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
    return T(rounded);
}
} // namespace

std::int32_t Convert::ToInt32(double value) {
    return RoundedChecked<std::int32_t>(value, "an Int32");
}

std::int64_t Convert::ToInt64(double value) {
    return RoundedChecked<std::int64_t>(value, "an Int64");
}

std::int32_t Convert::TruncateToInt32(double value) noexcept {
    const double t = std::trunc(value);
    // Tested after truncation, so 2147483647.9 still passes as 2147483647.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(t);
}

} // namespace Quillon
