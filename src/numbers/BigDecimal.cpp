/*
 * Does decimal arithmetic on numbers stored as text. Operands are parsed into a big integer and a
 * power-of-ten scale, combined as integers without binary rounding, and written back as text. In
 * arithmetic an unreadable operand gives a zero result instead of an exception, whereas the
 * numeric conversions throw. Empty text is zero in sums, products, comparisons and as a dividend
 * or base, but an empty divisor throws and an empty exponent gives ONE. The static scale is shared
 * by all values and serves here only to size the zero text of failed sums and products.
 */
#include "numbers/BigDecimal.h"

#include "framework/Exceptions.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Quillon {

int BigDecimal::_scale = 100;

namespace {

// A valid text as an exact value: unscaled * 10^-scale.
struct Exact {
    BigInteger unscaled;
    int scale = 0;
};

// True for empty text as well, which is what lets Parse accept ".5"; callers that need at least
// one digit test for that themselves.
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts an optional sign, digits and at most one dot that has digits after it. "5.", a lone
// sign, white space and exponents are refused; a second dot ends up in fracPart and fails the
// digit test.
std::optional<Exact> Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::string_view intPart = text, fracPart;
    if (auto dot = text.find('.'); dot != std::string_view::npos) {
        intPart = text.substr(0, dot);
        fracPart = text.substr(dot + 1);
        if (fracPart.empty()) return std::nullopt;
    }
    if (!AllDigits(intPart) || !AllDigits(fracPart)) return std::nullopt;
    std::string digits;
    digits.reserve(intPart.size() + fracPart.size() + 1);
    digits.append(intPart).append(fracPart);
    if (digits.empty()) digits = "0";
    Exact e{BigInteger(digits), int(fracPart.size())};
    if (negative) e.unscaled = -e.unscaled;
    return e;
}

// Empty text counts as zero where the operation says so.
std::optional<Exact> ParseOrZero(const std::string& text) {
    if (text.empty()) return Exact{};
    return Parse(text);
}

BigInteger PowerOfTen(int n) {
    return BigInteger::Pow(10, n);
}

// Canonical text: '-' for negative values, integer digits without leading zeros, and the
// fraction without trailing zeros when it is not zero.
std::string Write(const Exact& e) {
    // Returning early keeps a minus sign off zero and drops its scale, so 0.00 is written as "0".
    if (e.unscaled.IsZero()) return "0";
    std::string digits = BigInteger::Abs(e.unscaled).ToString();
    const std::size_t scale = std::size_t(e.scale);
    // Pads so that at least one integer digit remains: 5 at scale 3 becomes "0005", which splits
    // into "0" and "005" and gives 0.005.
    if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
    std::string intPart = digits.substr(0, digits.size() - scale);
    std::string frac = digits.substr(intPart.size());
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string text = e.unscaled.IsNegative() ? "-" : "";
    text += intPart;
    if (!frac.empty()) text += "." + frac;
    return text;
}

// Zero with one more decimal than the scale: at the initial scale of 100 the dot is followed by
// 101 zeros. It does not have the canonical form that Write gives.
std::string FailedSum(int scale) {
    return "0." + std::string(std::size_t(scale) + 1, '0');
}

// Both operands on the larger of their scales.
std::pair<BigInteger, BigInteger> Aligned(const Exact& a, const Exact& b, int& scale) {
    scale = std::max(a.scale, b.scale);
    return {a.unscaled * PowerOfTen(scale - a.scale), b.unscaled * PowerOfTen(scale - b.scale)};
}

// Integer part, truncated toward zero.
BigInteger IntegerPart(const Exact& e) {
    return e.unscaled / PowerOfTen(e.scale);
}

// Leaves the sign out and counts zero as one digit. Callers use it to hold values to 18 digits,
// which fit in 64 bits.
std::size_t DigitCount(const BigInteger& v) {
    return v.IsZero() ? 1 : BigInteger::Abs(v).ToString().size();
}

std::string_view Trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// The platform's integer parse: white space around, an optional sign, digits only.
BigInteger ParseInteger(const std::string& text) {
    std::string_view s = Trimmed(text);
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !AllDigits(digits)) throw FormatException();
    std::string normalized(s);
    if (normalized.front() == '+') normalized.erase(0, 1);
    return BigInteger(normalized);
}

template <typename T> T ParseFloating(const std::string& text) {
    std::string_view s = Trimmed(text);
    // from_chars does not take a leading plus sign, so it is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Only decimal forms, as the platform's parser reads them: no hex, no bare "inf".
    const bool plausible = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    T out{};
    if (!plausible) throw FormatException();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Checked before the range error, so trailing characters are always a format error, even after
    // a number that is too large.
    if (end != s.data() + s.size()) throw FormatException();
    if (ec == std::errc::result_out_of_range) {
        // The text is well formed: an underflow reads as zero (or a subnormal), an overflow raises.
        const std::string copy(s);
        const T v = sizeof(T) == sizeof(float) ? T(std::strtof(copy.c_str(), nullptr))
                                               : T(std::strtod(copy.c_str(), nullptr));
        if (std::isinf(v)) throw OverflowException();
        return v;
    }
    if (ec != std::errc()) throw FormatException();
    return out;
}

} // namespace

// The value is kept as NumberText's rendering, so later arithmetic is exact on those digits, not
// on the binary float.
BigDecimal::BigDecimal(float v) : value(NumberText::Default(v)) {}

BigDecimal::BigDecimal(double v) : value(NumberText::Default(v)) {}

int BigDecimal::getscale() noexcept {
    return _scale;
}

// Negative scales become 0. The setting is process-wide, so a change reaches every later failed
// sum or product; Divide, CompareTo and round use the scale passed to them.
void BigDecimal::setscale(int scale) noexcept {
    _scale = std::max(scale, 0);
}

BigDecimal BigDecimal::Add(const BigDecimal& a, const BigDecimal& b) {
    auto x = ParseOrZero(a.value), y = ParseOrZero(b.value);
    if (!x || !y) return FailedSum(_scale);
    int scale = 0;
    auto [ux, uy] = Aligned(*x, *y, scale);
    return Write({ux + uy, scale});
}

BigDecimal BigDecimal::Subtract(const BigDecimal& a, const BigDecimal& b) {
    auto x = ParseOrZero(a.value), y = ParseOrZero(b.value);
    if (!x || !y) return FailedSum(_scale);
    int scale = 0;
    auto [ux, uy] = Aligned(*x, *y, scale);
    return Write({ux - uy, scale});
}

BigDecimal BigDecimal::Multiply(const BigDecimal& a, const BigDecimal& b) {
    auto x = ParseOrZero(a.value), y = ParseOrZero(b.value);
    if (!x || !y) return FailedSum(_scale);
    // Scales add up under multiplication: 1.5 * 0.25 is 15 * 25 = 375 at scale 3, or 0.375.
    return Write({x->unscaled * y->unscaled, x->scale + y->scale});
}

// An empty or zero divisor throws, while unreadable text on either side gives ZERO. That test
// comes before the one for a zero divisor, so an unreadable dividend over zero does not throw.
BigDecimal BigDecimal::Divide(const BigDecimal& a, const BigDecimal& b, int scale) {
    if (b.value.empty()) throw DivideByZeroException("Divide By ZERO");
    auto y = Parse(b.value);
    auto x = a.value.empty() ? std::optional<Exact>(Exact{}) : Parse(a.value);
    if (!x || !y) return BigDecimal(ZERO);
    if (y->unscaled.IsZero()) throw DivideByZeroException("Division By ZERO");
    scale = std::max(scale, 0);
    // x / y * 10^scale == ux * 10^(sy + scale) / (uy * 10^sx), truncated toward zero.
    BigInteger q = (x->unscaled * PowerOfTen(y->scale + scale)) / (y->unscaled * PowerOfTen(x->scale));
    return Write({q, scale});
}

// Works on the integer parts alone: 7.9 mod 3.5 is 7 mod 3 = 1. A non-zero divisor below one in
// magnitude, such as 0.5, has integer part zero and gives ZERO instead of throwing.
BigDecimal BigDecimal::Modulus(const BigDecimal& a, const BigDecimal& b) {
    if (b.value.empty()) throw DivideByZeroException("Divide By ZERO");
    auto y = Parse(b.value);
    auto x = a.value.empty() ? std::optional<Exact>(Exact{}) : Parse(a.value);
    if (!x || !y) return BigDecimal(ZERO);
    if (y->unscaled.IsZero()) throw DivideByZeroException("Division By ZERO");
    const BigInteger divisor = IntegerPart(*y);
    if (divisor.IsZero() || DigitCount(divisor) > 18) return BigDecimal(ZERO);
    const BigInteger r = IntegerPart(*x) % divisor;
    // A zero remainder keeps the dividend's sign as text, so -6 mod 3 gives "-0". The sign comes
    // from the whole dividend, so -0.5 mod 3 gives it too.
    if (r.IsZero()) return BigDecimal(x->unscaled.IsNegative() ? "-0" : ZERO);
    return BigDecimal(r.ToString());
}

// The exponent's fraction is dropped, so 2 to the 3.9 is 8. Negative whole exponents and those of
// more than 18 digits give ZERO. An empty exponent is answered before the base is parsed, so it
// gives ONE even for an unreadable base.
BigDecimal BigDecimal::Pow(const BigDecimal& a, const BigDecimal& b) {
    if (b.value.empty()) return BigDecimal(ONE);
    auto x = a.value.empty() ? std::optional<Exact>(Exact{}) : Parse(a.value);
    auto y = Parse(b.value);
    if (!x || !y) return BigDecimal(ZERO);
    const BigInteger power = IntegerPart(*y);
    if (power.IsNegative() || DigitCount(power) > 18) return BigDecimal(ZERO);
    if (power.IsZero()) return BigDecimal(ONE);
    // The scale grows with the power; it stays far below int range for any power whose result
    // could be held in memory.
    const std::int64_t p = BigInteger::ToInt64(power);
    return Write({BigInteger::Pow(x->unscaled, power),
                  int(std::min<std::int64_t>(std::int64_t(x->scale) * p, std::numeric_limits<int>::max()))});
}

int BigDecimal::CompareTo(const BigDecimal& other, int scale) const {
    auto x = ParseOrZero(value), y = ParseOrZero(other.value);
    // Unreadable text compares as equal to anything, so a result of 0 does not prove that two
    // values match.
    if (!x || !y) return 0;
    const bool xNegative = x->unscaled.IsNegative(), yNegative = y->unscaled.IsNegative();
    // Signs are compared before truncation: at scale 2, -0.001 is less than 0.001 although both
    // truncate to zero. With equal signs, 1.239 and 1.231 both become 123 and compare as equal.
    if (xNegative != yNegative) return xNegative ? -1 : 1;
    scale = std::max(scale, 0);
    auto truncated = [scale](const Exact& e) {
        return e.scale <= scale ? e.unscaled * PowerOfTen(scale - e.scale)
                                : e.unscaled / PowerOfTen(e.scale - scale);
    };
    return BigInteger::Compare(truncated(*x), truncated(*y));
}

// Rounds halves away from zero and pads to exactly `scale` decimals, so 1.5 at scale 3 is "1.500".
// A scale of zero or less returns the value unchanged. Empty text is not zero here but takes the
// unreadable path, which yields one extra decimal.
BigDecimal BigDecimal::round(int scale) const {
    if (scale <= 0) return *this;
    auto x = Parse(value);
    if (!x) return BigDecimal("0." + std::string(std::size_t(scale) + 1, '0'));
    BigInteger magnitude = BigInteger::Abs(x->unscaled);
    if (x->scale > scale) {
        const BigInteger unit = PowerOfTen(x->scale - scale);
        BigInteger kept = magnitude / unit;
        // Doubling the remainder avoids a fraction: for 2.345 at scale 2 the unit is 10 and the
        // remainder 5, and 5 * 2 >= 10 lifts 234 to 235.
        if ((magnitude % unit) * 2 >= unit) kept += 1;
        magnitude = kept;
    } else {
        magnitude *= PowerOfTen(scale - x->scale);
    }
    std::string digits = magnitude.ToString();
    if (digits.size() <= std::size_t(scale)) digits.insert(0, std::size_t(scale) - digits.size() + 1, '0');
    const std::size_t intLength = digits.size() - std::size_t(scale);
    // The sign is that of the unrounded value, so -0.004 at scale 2 becomes "-0.00".
    std::string text = x->unscaled.IsNegative() ? "-" : "";
    text += digits.substr(0, intLength) + "." + digits.substr(intLength);
    return BigDecimal(text);
}

// Cuts the text without parsing it, so malformed text passes through. ".5" gives ZERO, and "-.5"
// gives the minus sign followed by ZERO.
std::string BigDecimal::getIntPart() const {
    const auto dot = value.find('.');
    std::string part = dot == std::string::npos ? value : value.substr(0, dot);
    if (part.empty()) return ZERO;
    if (part == "-" || part == "+") return part + ZERO;
    return part;
}

// Returns the digits as written, leading and trailing zeros included: "1.050" gives "050". Text
// with no dot, or ending in its first dot, gives ZERO.
std::string BigDecimal::getDecPart() const {
    const auto dot = value.find('.');
    if (dot == std::string::npos || dot + 1 == value.size()) return ZERO;
    return value.substr(dot + 1);
}

// Any dot in the text throws FormatException, even in "1.0"; take getIntPart first when a fraction
// may be present. Empty text throws too.
std::int32_t BigDecimal::toInt() const {
    return BigInteger::ToInt32(ParseInteger(value));
}
std::uint32_t BigDecimal::toUInt() const {
    return BigInteger::ToUInt32(ParseInteger(value));
}
std::int64_t BigDecimal::toLong() const {
    return BigInteger::ToInt64(ParseInteger(value));
}
std::uint64_t BigDecimal::toULong() const {
    return BigInteger::ToUInt64(ParseInteger(value));
}
double BigDecimal::toDouble() const {
    return ParseFloating<double>(value);
}
float BigDecimal::toFloat() const {
    return ParseFloating<float>(value);
}

} // namespace Quillon
