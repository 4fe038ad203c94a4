#pragma once
// A decimal number held as its text, with exact text arithmetic. Valid text is an optional sign,
// digits, and optionally '.' followed by digits (".5" is fine; no exponent, spaces or groups).
// Operations never throw on bad text: they answer with the fixed failure texts below, so a
// caller can tell a failed sum ("0.000…") from a real zero ("0"). Only a zero divisor throws.
#include "numbers/BigInteger.h"

#include <cstdint>
#include <string>

namespace Quillon {

class BigDecimal {
public:
    static constexpr const char* ONE = "1";
    static constexpr const char* ZERO = "0";
    static constexpr const char* TEN = "10";
    static constexpr char zeroStr = '0';
    static constexpr char dotStr = '.';
    static constexpr char loseStr = '-';

    // The number as text, stored as given (construction does not validate).
    std::string value;

    BigDecimal() : value(ZERO) {}
    BigDecimal(std::string text) : value(std::move(text)) {}
    BigDecimal(const char* text) : value(text ? text : "") {}
    BigDecimal(char digit) : value(1, digit) {}
    BigDecimal(std::int32_t v) : value(std::to_string(v)) {}
    BigDecimal(std::uint32_t v) : value(std::to_string(v)) {}
    BigDecimal(std::int64_t v) : value(std::to_string(v)) {}
    BigDecimal(std::uint64_t v) : value(std::to_string(v)) {}
    BigDecimal(float v);  // the default float text
    BigDecimal(double v); // the default float text
    BigDecimal(const BigInteger& v) : value(v.ToString()) {}

    explicit operator std::string() const { return value; }
    const std::string& ToString() const noexcept { return value; }

    // Default number of fraction digits for division and comparison; 100 at start-up. A negative
    // scale is stored as 0.
    static int getscale() noexcept;
    static void setscale(int scale) noexcept;

    static BigDecimal Add(const BigDecimal& a, const BigDecimal& b);
    static BigDecimal Subtract(const BigDecimal& a, const BigDecimal& b);
    static BigDecimal Multiply(const BigDecimal& a, const BigDecimal& b);
    // Quotient truncated toward zero after `scale` fraction digits. An empty divisor raises
    // DivideByZeroException("Divide By ZERO"), a zero one "Division By ZERO".
    static BigDecimal Divide(const BigDecimal& a, const BigDecimal& b, int scale);
    // Remainder of the integer parts, with the dividend's sign ("-0" for a zero remainder of a
    // negative dividend); "0" when the divisor's integer part is 0 or longer than 18 digits.
    static BigDecimal Modulus(const BigDecimal& a, const BigDecimal& b);
    // a raised to the integer part of b; "1" for exponent 0 or empty, "0" for a negative exponent
    // or one of more than 18 digits.
    static BigDecimal Pow(const BigDecimal& a, const BigDecimal& b);
    // -1, 0 or +1; fraction digits count up to `scale` places. Operands of different sign compare
    // by sign; bad text compares equal.
    int CompareTo(const BigDecimal& other, int scale) const;
    int CompareTo(const BigDecimal& other) const { return CompareTo(other, getscale()); }

    // Rounded half up (away from zero) to exactly `scale` fraction digits; scale <= 0 leaves the
    // value as it is. A non-zero value keeps its sign even when it rounds to zero ("-0.00").
    BigDecimal round(int scale) const;

    std::string getIntPart() const;
    std::string getDecPart() const;
    static BigDecimal getIntPart(const BigDecimal& v) { return BigDecimal(v.getIntPart()); }
    static BigDecimal getDecPart(const BigDecimal& v) { return BigDecimal(v.getDecPart()); }

    // The platform's parsers: FormatException for text they do not accept (including fraction
    // digits for the integer targets), OverflowException outside the target's range.
    std::int32_t toInt() const;
    std::uint32_t toUInt() const;
    std::int64_t toLong() const;
    std::uint64_t toULong() const;
    double toDouble() const;
    float toFloat() const;

    // Exact text comparison: "1.0" and "1" are == but not Equals.
    bool Equals(const BigDecimal& other) const noexcept { return value == other.value; }
    std::int32_t GetHashCode() const noexcept { return 0; }

    friend BigDecimal operator+(const BigDecimal& a, const BigDecimal& b) { return Add(a, b); }
    friend BigDecimal operator-(const BigDecimal& a, const BigDecimal& b) { return Subtract(a, b); }
    friend BigDecimal operator*(const BigDecimal& a, const BigDecimal& b) { return Multiply(a, b); }
    friend BigDecimal operator/(const BigDecimal& a, const BigDecimal& b) { return Divide(a, b, getscale()); }
    friend BigDecimal operator%(const BigDecimal& a, const BigDecimal& b) { return Modulus(a, b); }
    friend BigDecimal operator^(const BigDecimal& a, const BigDecimal& b) { return Pow(a, b); }
    friend bool operator==(const BigDecimal& a, const BigDecimal& b) { return a.CompareTo(b) == 0; }
    friend bool operator<(const BigDecimal& a, const BigDecimal& b) { return a.CompareTo(b) < 0; }
    friend bool operator>(const BigDecimal& a, const BigDecimal& b) { return a.CompareTo(b) > 0; }
    friend bool operator<=(const BigDecimal& a, const BigDecimal& b) { return a.CompareTo(b) <= 0; }
    friend bool operator>=(const BigDecimal& a, const BigDecimal& b) { return a.CompareTo(b) >= 0; }

private:
    static int _scale;
};

} // namespace Quillon
