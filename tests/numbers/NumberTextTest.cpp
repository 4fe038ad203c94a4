/*
 * Fixes the exact text NumberText produces for floating-point and whole numbers: default form,
 * fixed decimals, optional decimals and comma grouping.
 */
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

using Quillon::NumberText;

// Floats keep seven significant digits and doubles fifteen. 1234567 still fits, while 12345678 has
// eight digits and becomes 1.234568E+07. Small values switch to an exponent between 0.0001 and
// 0.00001, and negative zero loses its sign.
TEST(NumberText, DefaultFloatText) {
    EXPECT_EQ(NumberText::Default(1.5f), "1.5");
    EXPECT_EQ(NumberText::Default(0.1f), "0.1");
    EXPECT_EQ(NumberText::Default(1234567.0f), "1234567");
    EXPECT_EQ(NumberText::Default(12345678.0f), "1.234568E+07");
    EXPECT_EQ(NumberText::Default(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(NumberText::Default(0.0001f), "0.0001");
    EXPECT_EQ(NumberText::Default(0.00001f), "1E-05");
    EXPECT_EQ(NumberText::Default(-0.0f), "0");
    EXPECT_EQ(NumberText::Default(0.1), "0.1");
    EXPECT_EQ(NumberText::Default(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(NumberText::Default(1e15), "1E+15");
    EXPECT_EQ(NumberText::Default(123456789012345.0), "123456789012345");
    EXPECT_EQ(NumberText::Default(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText::Default(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(NumberText, FixedRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The double nearest to 1.005 lies slightly below it, yet 1.01 is expected, so rounding must
    // follow the decimal value and not the stored bits. A negative value that rounds to zero
    // prints without a minus.
    const Case cases[] = {
        {999.999, 2, "1000.00"}, {1.005, 2, "1.01"},
        {2.5, 0, "3"},           {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},      {-0.001, 2, "0.00"},
        {1234.5, 1, "1234.5"},   {0.0, 2, "0.00"},
        {99.999, 2, "100.00"},   {1e20, 0, "100000000000000000000"},
        {0.000123, 4, "0.0001"}, {0.00015, 4, "0.0002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
    // Optional rounds as Fixed does but drops trailing zeros, so 100.00 becomes 100.
    EXPECT_EQ(NumberText::Optional(99.999, 2), "100");
    EXPECT_EQ(NumberText::Optional(1.5, 2), "1.5");
    EXPECT_EQ(NumberText::Optional(12.345678, 2), "12.35");
}

TEST(NumberText, GroupsThousands) {
    EXPECT_EQ(NumberText::Grouped(std::int64_t(0)), "0");
    EXPECT_EQ(NumberText::Grouped(std::int64_t(999)), "999");
    EXPECT_EQ(NumberText::Grouped(std::int64_t(1000)), "1,000");
    // Six digits need one comma, and none may follow the minus sign.
    EXPECT_EQ(NumberText::Grouped(std::int64_t(-123456)), "-123,456");
    EXPECT_EQ(NumberText::Grouped(std::int64_t(1234567)), "1,234,567");
    EXPECT_EQ(NumberText::GroupedRounded(1234.5), "1,235");
}
