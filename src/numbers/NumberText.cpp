/*
 * Formats floating-point values and groups digits without consulting the locale. Default texts
 * come straight from std::to_chars, while fixed-point texts are rounded by hand on decimal digits:
 * the magnitude is cut to 15 significant digits, rounded as text, and only then given its sign.
 * Optional trims what Fixed produced, and GroupedRounded feeds a Fixed text without decimals into
 * the grouping, so a change to the rounding reaches all three.
 */
#include "numbers/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillon {

namespace {

template <typename T> std::string General(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which to_chars would print as "-0".
    if (value == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    std::string text(buf, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// |value| to 15 significant digits: the digits and the power of ten of the first one.
struct Digits15 {
    char digits[15];
    int exponent;
};

Digits15 SignificantDigits(double magnitude) {
    // "d.dddddddddddddde+XX": one digit, the point, fourteen digits, then the exponent.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    Digits15 d{};
    d.digits[0] = buf[0];
    for (int i = 0; i < 14; ++i)
        d.digits[i + 1] = buf[2 + i];
    const char* exponent = buf + 17; // past the 'e'
    // from_chars accepts a leading minus but not a plus, so the plus has to be skipped or the
    // exponent would stay 0.
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, end, d.exponent);
    return d;
}

// Rounds |value| half away from zero to `decimals` places: integer digits and fraction digits.
std::pair<std::string, std::string> RoundedParts(double magnitude, int decimals) {
    if (magnitude == 0 || !std::isfinite(magnitude)) return {"0", std::string(std::size_t(decimals), '0')};
    const Digits15 d = SignificantDigits(magnitude);
    // The significant digit worth 10^p, or '0' outside the 15 known ones.
    auto digitAt = [&d](int p) {
        // k counts places down from the first significant digit: for 1234.5 the exponent is 3, so
        // p = 0 gives k = 3, the digit 4.
        int k = d.exponent - p;
        return k >= 0 && k < 15 ? d.digits[k] : '0';
    };
    // Starting no lower than the units place gives values below 1 a leading zero, so the integer
    // part is never empty.
    const int top = std::max(d.exponent, 0);
    std::string field;
    for (int p = top; p >= -decimals; --p)
        field += digitAt(p);
    // One digit decides, taken from the 15-digit form rather than the binary value: 1.005 to two
    // places gives "1.01" although the stored double lies slightly below 1.005.
    if (digitAt(-decimals - 1) >= '5') {
        int i = int(field.size()) - 1;
        // The carry turns trailing nines into zeros. 0.996 to two places goes from "099" to "100",
        // giving 1 and "00"; 9.996 runs out of digits in "999", so a new leading 1 makes it
        // "1000", giving 10 and "00".
        while (i >= 0 && field[std::size_t(i)] == '9')
            field[std::size_t(i--)] = '0';
        if (i >= 0)
            ++field[std::size_t(i)];
        else
            field.insert(field.begin(), '1');
    }
    std::string intPart = field.substr(0, field.size() - std::size_t(decimals));
    std::string frac = field.substr(intPart.size());
    const std::size_t first = intPart.find_first_not_of('0');
    intPart = first == std::string::npos ? "0" : intPart.substr(first);
    return {intPart, frac};
}

bool AllZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

} // namespace

std::string NumberText::Default(float value) {
    return General(value, 7);
}

std::string NumberText::Default(double value) {
    return General(value, 15);
}

std::string NumberText::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    auto [intPart, frac] = RoundedParts(std::fabs(value), decimals);
    // The sign is decided after rounding, so -0.004 to two places reads "0.00".
    std::string text = (value < 0 && !(AllZero(intPart) && AllZero(frac))) ? "-" : "";
    text += intPart;
    if (decimals > 0) text += "." + frac;
    return text;
}

std::string NumberText::Optional(double value, int maxDecimals) {
    std::string text = Fixed(value, maxDecimals);
    // Without a point, trailing zeros belong to the number: "100" must not shrink to "1".
    if (maxDecimals <= 0 || text.find('.') == std::string::npos) return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string NumberText::Grouped(std::string_view digits) {
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.remove_prefix(1);
    }
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes wherever a multiple of three characters remains: for "1234567" before
        // indexes 1 and 4.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return sign + out;
}

std::string NumberText::Grouped(std::int64_t value) {
    return Grouped(std::to_string(value));
}

std::string NumberText::Grouped(std::uint64_t value) {
    return Grouped(std::to_string(value));
}

std::string NumberText::GroupedRounded(double value) {
    return Grouped(Fixed(value, 0));
}

} // namespace Quillon
