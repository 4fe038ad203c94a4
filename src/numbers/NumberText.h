#pragma once
// Number texts as the players' platform writes them, in the invariant culture ('.' for decimals,
// ',' between thousands), so every screen and stored text agrees whatever the machine's locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon {

class NumberText {
public:
    // The default float text: general format with at most 7 significant digits for single
    // precision and 15 for double, no trailing zeros, "E+XX"/"E-XX" where the general format
    // switches to exponent form (exponent >= precision or below -5). "NaN", "Infinity",
    // "-Infinity"; negative zero reads "0".
    static std::string Default(float value);
    static std::string Default(double value);

    // Fixed-point text with exactly `decimals` fraction digits ("F2", "0.00"): the value is first
    // taken to 15 significant digits, then rounded half away from zero. A result that rounds to
    // zero carries no minus sign.
    static std::string Fixed(double value, int decimals);

    // As Fixed, but fraction digits are optional ("0.##"): trailing zeros and a bare '.' go.
    static std::string Optional(double value, int maxDecimals);

    // Inserts ',' between every three digits counted from the right; a leading '-' stays in
    // front and is not counted as a digit.
    static std::string Grouped(std::string_view digits);

    // "{0:N0}" and "#,0": grouped whole number.
    static std::string Grouped(std::int64_t value);
    static std::string Grouped(std::uint64_t value);
    static std::string GroupedRounded(double value);
};

} // namespace Quillon
