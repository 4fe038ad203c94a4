/*
 * Shortens numbers by dividing by a power of 1000 and appending the suffix with that index. Two
 * schemes pick the power: ScaleDown leaves at most three counted digits, while ConvertUnit keeps
 * more and groups them with commas. Both rely on GetDigitNumber, whose count is one lower than the
 * written length at exact powers of ten.
 */
#include "numbers/UnitConvertUtil.h"

#include "framework/Exceptions.h"
#include "numbers/Convert.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <cmath>

namespace Quillon {

// The array bound is fixed, so entries left out of the list would silently become empty suffixes.
// LastSuffix must stay the bound minus one.
const std::array<std::string_view, 107> UnitConvertUtil::UnitSuffixs = {
    "",   "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
    "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az", "ba",
    "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn", "bo", "bp", "bq",
    "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz", "ca", "cb", "cc", "cd", "ce", "cf", "cg",
    "ch", "ci", "cj", "ck", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv", "cw",
    "cx", "cy", "da", "db", "dc", "dd", "de", "df", "dg", "dh", "di", "dj", "dk", "dl", "dm", "dn",
    "do", "dp", "dq", "dr", "ds", "dt", "du", "dv", "dw", "dx", "dy"};

namespace {
constexpr int LastSuffix = 106;

// The value scaled down by 1000 per step while its digit count stays above three per step.
double ScaleDown(double value, int& k) {
    const int digits = value > 1 ? UnitConvertUtil::GetDigitNumber(value) : 0;
    k = 0;
    // The count is taken once and reduced by three per step, so rounding in the divided value
    // cannot affect the choice. 1234567 counts 7 digits and takes two steps to 1.234567; 1000000
    // counts only 6 and stops after one, at 1000.
    if (digits >= 4) {
        do {
            value /= 1000;
            ++k;
        } while (digits - 3 * k > 3);
    }
    k = std::min(k, LastSuffix);
    return value;
}
} // namespace

int UnitConvertUtil::GetDigitNumber(double value) {
    // Dividing infinity by 10 leaves infinity, so the loop below would never end.
    if (std::isinf(value) && value > 0) throw ArgumentOutOfRangeException("value");
    int count = 0;
    while (value > 1) {
        value /= 10;
        ++count;
    }
    return count;
}

std::string UnitConvertUtil::ConvertIntUnitStr(double value) {
    int k = 0;
    const double scaled = ScaleDown(value, k);
    return std::to_string(Convert::TruncateToInt32(scaled)) + std::string(UnitSuffixs[std::size_t(k)]);
}

std::string UnitConvertUtil::ConvertFloatUnitStr(double value, int decimalNum) {
    // Checked before scaling, so a negative count raises even for small values that would show no
    // decimals.
    if (decimalNum < 0) throw FormatException();
    int k = 0;
    const double scaled = ScaleDown(value, k);
    if (k == 0) return NumberText::Fixed(scaled, 0);
    return NumberText::Fixed(scaled, decimalNum) + std::string(UnitSuffixs[std::size_t(k)]);
}

std::string UnitConvertUtil::ConvertUnit(std::int64_t value) {
    int k = 0;
    if (value >= 2) {
        const int n = GetDigitNumber(double(value)) - 1;
        // Scaling starts at seven counted digits and leaves four to six: 1234567 has n = 6 and k =
        // 1, while 1234567890 has n = 9 and k = 2.
        if (n >= 6) k = std::min(n / 3 - 1, LastSuffix);
    }
    // Single precision, as the amount is shown: the quotient is rounded up to a whole number.
    const float q = std::ceil(float(value) / float(std::pow(1000.0, k)));
    // The seven digits of the default float text are enough for a scaled quotient, which rounds up
    // to 1000000 at most.
    return NumberText::Grouped(NumberText::Default(q)) + std::string(UnitSuffixs[std::size_t(k)]);
}

std::string UnitConvertUtil::ConvertFloatUnit(double value) {
    if (value >= 1000) return ConvertUnit(std::int64_t(Convert::TruncateToInt32(value)));
    return NumberText::Fixed(value, 2);
}

} // namespace Quillon
