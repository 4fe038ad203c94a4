/*
 * Covers three ways of shortening large numbers with a suffix per power of 1000. Rules A and B
 * take numbers and rule C takes decimal text, and they differ in when a suffix appears and in how
 * the leftover digits are rounded. The suffix table ties them together, since its index is the
 * power of 1000.
 */
#include "numbers/UnitConvertUtil.h"
#include "numbers/UnitStringConvertUtil.h"

#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

using Quillon::UnitConvertUtil;
using Quillon::UnitStringConvertUtil;

TEST(UnitConvertUtil, SuffixTable) {
    // The c row ends at cy: ca is 57, cy is 81 and da follows directly at 82, where a full
    // alphabet would put cz. Moving an entry changes the amount its suffix stands for.
    const auto& s = UnitConvertUtil::UnitSuffixs;
    EXPECT_EQ(s[0], "");
    EXPECT_EQ(s[4], "T");
    EXPECT_EQ(s[5], "aa");
    EXPECT_EQ(s[30], "az");
    EXPECT_EQ(s[31], "ba");
    EXPECT_EQ(s[56], "bz");
    EXPECT_EQ(s[57], "ca");
    EXPECT_EQ(s[81], "cy");
    EXPECT_EQ(s[82], "da");
    EXPECT_EQ(s[106], "dy");
}

TEST(UnitConvertUtil, DigitCountAndRuleA) {
    // An exact power of ten counts one digit fewer than it has, which matches the texts below:
    // 1000 stays "1000" and 1000000 is "1000K", while 1001 is already "1K".
    EXPECT_EQ(UnitConvertUtil::GetDigitNumber(999), 3);
    EXPECT_EQ(UnitConvertUtil::GetDigitNumber(1000), 3);
    EXPECT_EQ(UnitConvertUtil::GetDigitNumber(1001), 4);
    EXPECT_THROW(UnitConvertUtil::GetDigitNumber(std::numeric_limits<double>::infinity()),
                 Quillon::ArgumentOutOfRangeException);
    struct Case {
        double value;
        const char* text;
    };
    // Leftover digits are cut, not rounded: 999999 gives 999K. 3e15 is 3 * 1000^5, hence suffix 5,
    // "aa".
    const Case cases[] = {{1234, "1K"},   {999999, "999K"},      {1000000, "1000K"}, {1234567, "1M"},
                          {1000, "1000"}, {1001, "1K"},          {0.5, "0"},         {1e15 * 3, "3aa"},
                          {3e12, "3T"},   {12345678901.0, "12B"}};
    for (const auto& c : cases)
        EXPECT_EQ(UnitConvertUtil::ConvertIntUnitStr(c.value), c.text) << c.value;
    // With decimals the result is rounded instead: 1.235 becomes 1.24.
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnitStr(1234, 2), "1.23K");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnitStr(1235, 2), "1.24K");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnitStr(999.5, 2), "1000");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnitStr(2500000, 1), "2.5M");
}

TEST(UnitConvertUtil, RuleB) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Values up to 1,000,000 are written in full. Above that the quotient is rounded up: 1000001 /
    // 1000 = 1000.001 shows as 1,001K.
    const Case cases[] = {
        {123456, "123,456"},    {1234567, "1,235K"}, {1234567890, "1,235M"}, {999, "999"}, {1, "1"}, {0, "0"},
        {1000000, "1,000,000"}, {1000001, "1,001K"}, {-1234, "-1,234"}};
    for (const auto& c : cases)
        EXPECT_EQ(UnitConvertUtil::ConvertUnit(c.value), c.text) << c.value;
    EXPECT_EQ(UnitConvertUtil::ConvertUnit(std::int32_t(2000000000)), "2,000M");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnit(999.999), "1000.00");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnit(1000), "1,000");
    EXPECT_EQ(UnitConvertUtil::ConvertFloatUnit(12.5), "12.50");
}

TEST(UnitStringConvertUtil, RuleC) {
    // Unlike rule B, rule C cuts the leftover: 1234567 gives 1,234K, not 1,235K.
    EXPECT_EQ(UnitStringConvertUtil::ConvertUnit("1234567"), "1,234K");
    EXPECT_EQ(UnitStringConvertUtil::ConvertUnit("1234567890"), "1,234M");
    EXPECT_EQ(UnitStringConvertUtil::ConvertUnit("123456"), "123,456");
    EXPECT_EQ(UnitStringConvertUtil::ConvertUnit("1234567.89"), "1,234K");
    EXPECT_EQ(UnitStringConvertUtil::ConvertIntUnit("12.5"), "12");
    EXPECT_EQ(UnitStringConvertUtil::ConvertIntUnit("1234"), "1,234");
    // The fraction is dropped before two decimals are added, so "12.5" shows as 12.00.
    EXPECT_EQ(UnitStringConvertUtil::ConvertFloatUnit("12.5"), "12.00");
    EXPECT_EQ(UnitStringConvertUtil::ConvertFloatUnit("99999999"), "99,999K");
    // Far beyond the table, the last suffix keeps the remaining digits.
    const std::string huge(400, '9');
    const std::string text = UnitStringConvertUtil::ConvertUnit(huge);
    EXPECT_EQ(text.substr(text.size() - 2), "dy");
    // 82 digits take (82 - 1) / 3 = 27 commas, and the suffix adds two letters.
    EXPECT_EQ(text.size(), 82u + 27u + 2u); // 400 - 3 * 106 digits, grouped
}
