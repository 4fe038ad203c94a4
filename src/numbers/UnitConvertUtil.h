#pragma once
// Short texts with a thousands suffix ("1K", "1,235M") for plain numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon {

class UnitConvertUtil {
public:
    // Index k stands for 1000^k: "", K, M, B, T, then "aa" … "az", "ba" … "bz", "ca" … "cy",
    // "da" … "dy".
    static const std::array<std::string_view, 107> UnitSuffixs;

    // Divisions by 10 until the value is no longer above 1 (999 -> 3, 1000 -> 3, 1001 -> 4).
    // Positive infinity never stops dividing and raises ArgumentOutOfRangeException("value").
    static int GetDigitNumber(double value);

    // Whole units of the largest power of 1000 leaving at most three integer digits' worth of
    // digit count: 1234 -> "1K", 1000000 -> "1000K", 1234567 -> "1M", 1000 -> "1000".
    static std::string ConvertIntUnitStr(double value);
    static std::string ConvertIntUnit(double value) { return ConvertIntUnitStr(value); }
    // As ConvertIntUnitStr with `decimalNum` fixed decimals; below 4 digits, no decimals and no
    // suffix.
    static std::string ConvertFloatUnitStr(double value, int decimalNum);

    // Grouped digits with a suffix, rounded up: 123456 -> "123,456", 1234567 -> "1,235K".
    static std::string ConvertUnit(std::int32_t value) { return ConvertUnit(std::int64_t(value)); }
    static std::string ConvertUnit(std::int64_t value);
    // From 1000 up: ConvertUnit of the truncated value; below: two fixed decimals.
    static std::string ConvertFloatUnit(double value);
};

} // namespace Quillon
