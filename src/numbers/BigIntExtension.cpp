/*
 * Turns big amounts into short display text, bounds them and reduces them to a fraction. The text
 * is built in the caller's string, and the returning overload only wraps that one. The fraction is
 * a plain float division while both numbers fit 64 bits and a binary search beyond that.
 */
#include "numbers/BigIntExtension.h"

#include "framework/Exceptions.h"
#include "framework/log/LogUtil.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace Quillon {

std::string BigIntExtension::ToEString(const BigInteger& value, int remain) {
    std::string text;
    ToEString(value, remain, text);
    return text;
}

void BigIntExtension::ToEString(const BigInteger& value, int remain, std::string& out) {
    value.ToString(out);
    // Tested before the cast below, since a negative length would become a huge one and return the
    // full text. For 123456789 and 3 the result is 123 and a tagged e6.
    if (remain < 0) throw ArgumentOutOfRangeException("length");
    if (std::size_t(remain) >= out.size()) return;
    const std::size_t dropped = out.size() - std::size_t(remain);
    out.resize(std::size_t(remain));
    char count[24];
    const auto written = std::to_chars(count, count + sizeof count, dropped);
    out += "<color=#ffe10eff>e";
    out.append(count, written.ptr);
    out += "</color>";
}

const BigInteger& BigIntExtension::Clamp(const BigInteger& value, const BigInteger& min,
                                         const BigInteger& max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float BigIntExtension::NearestPercent(const BigInteger& value, const BigInteger& total) {
    if (value >= total) return 1.0f;
    if (value <= BigInteger()) return 0.0f;
    static const BigInteger maxU64(std::numeric_limits<std::uint64_t>::max());
    if (value < maxU64 && total < maxU64)
        return float(BigInteger::ToUInt64(value)) / float(BigInteger::ToUInt64(total));

    const BigInteger step = total / 300;
    const BigInteger negativeStep = -step;
    int low = 0, high = 300;
    while (low < high) {
        const int c = low / 2 + high / 2;
        const BigInteger diff = BigInteger(c) * step - value;
        // Accepts a c whose c * step is within one step of value. With value at 75.5 steps, c =
        // 150 is too high, then c = 75 gives 0.25.
        if (diff >= negativeStep && diff <= step) return float(c) / 300.0f;
        const int newLow = diff < BigInteger() ? c : low;
        const int newHigh = diff < BigInteger() ? high : c;
        // A range that no longer shrinks would loop for ever.
        if (newLow == low && newHigh == high) break;
        low = newLow;
        high = newHigh;
    }
    LogUtil::LogError("NearestPercent Error " + value.ToString() + " " + total.ToString());
    return 1.0f;
}

} // namespace Quillon
