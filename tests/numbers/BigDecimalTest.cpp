/*
 * Pins down the exact text BigDecimal produces, how it compares and rounds, and which exceptions
 * it throws. Most results are checked as strings, so trailing zeros and the sign of a zero matter.
 * The scale is a static setting shared by the whole program: the fixture puts it back to 100
 * around each test, and tests lower it where the expected digits depend on it.
 */
#include "numbers/BigDecimal.h"

#include "framework/Exceptions.h"

#include <gtest/gtest.h>

using Quillon::BigDecimal;

namespace {
// Each test starts from the start-up scale.
class BigDecimalTest : public testing::Test {
protected:
    void SetUp() override { BigDecimal::setscale(100); }
    // Without this reset, a scale lowered by the last test here would leak into other tests of the
    // same program.
    void TearDown() override { BigDecimal::setscale(100); }
};
} // namespace

TEST_F(BigDecimalTest, ArithmeticWritesCanonicalText) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    // An empty operand counts as zero. Remainder works on the integer parts, so -7.9 % 3.2 is -7 %
    // 3 = -1, and a zero result keeps the dividend's minus sign, as in -6 % 3. Power drops the
    // exponent's fraction, so 2 ^ 2.9 is 2 ^ 2 = 4.
    const Case cases[] = {
        {"1.50", '+', "2.5", "4"},
        {"0.1", '+', "0.2", "0.3"},
        {"-1", '+', "1", "0"},
        {"007", '+', ".5", "7.5"},
        {"", '+', "3", "3"},
        {"+2", '-', "5", "-3"},
        {"-0", '-', "0", "0"},
        {"1.25", '*', "-4", "-5"},
        {"0.5", '*', "0.5", "0.25"},
        {"10", '/', "4", "2.5"},
        {"-1", '/', "3", "-0.3333333333"},
        {"", '/', "3", "0"},
        {"7", '%', "3", "1"},
        {"-7.9", '%', "3.2", "-1"},
        {"-6", '%', "3", "-0"},
        {"5", '%', "0.5", "0"},
        {"5", '%', "1234567890123456789", "0"},
        {"2", '^', "10", "1024"},
        {"1.5", '^', "2", "2.25"},
        {"3", '^', "0", "1"},
        {"3", '^', "", "1"},
        {"3", '^', "-1", "0"},
        {"2", '^', "2.9", "4"},
        {"3", '^', "1234567890123456789", "0"},
    };
    // Cuts -1 / 3 to ten decimals; the fixture's scale of 100 would give a hundred.
    BigDecimal::setscale(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        BigDecimal a(c.a), b(c.b), r;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        case '/':
            r = a / b;
            break;
        case '%':
            r = a % b;
            break;
        default:
            r = a ^ b;
        }
        EXPECT_EQ(r.value, c.result);
    }
}

TEST_F(BigDecimalTest, BadTextGivesTheFailureForms) {
    BigDecimal::setscale(3);
    // Addition, subtraction and multiplication answer unreadable text with a zero of one decimal
    // more than the scale, so scale 3 gives four. Division, remainder and power answer with a bare
    // 0.
    EXPECT_EQ((BigDecimal("1e5") + BigDecimal("1")).value, "0.0000");
    EXPECT_EQ((BigDecimal("1") * BigDecimal("1 000")).value, "0.0000");
    EXPECT_EQ((BigDecimal("5.") - BigDecimal("1")).value, "0.0000");
    EXPECT_EQ((BigDecimal("abc") / BigDecimal("2")).value, "0");
    EXPECT_EQ((BigDecimal("abc") % BigDecimal("2")).value, "0");
    EXPECT_EQ((BigDecimal("abc") ^ BigDecimal("2")).value, "0");
    // A comparison with an unreadable operand reports equal, so a true result does not prove that
    // both sides hold numbers.
    EXPECT_TRUE(BigDecimal("abc") == BigDecimal("7"));
    // The exception is caught by hand to check its text, which differs between division and
    // remainder. An empty divisor and -0.000 both count as zero.
    try {
        (void)(BigDecimal("1") / BigDecimal(""));
        FAIL();
    } catch (const Quillon::DivideByZeroException& e) {
        EXPECT_STREQ(e.what(), "Divide By ZERO");
    }
    try {
        (void)(BigDecimal("1") % BigDecimal("-0.000"));
        FAIL();
    } catch (const Quillon::DivideByZeroException& e) {
        EXPECT_STREQ(e.what(), "Division By ZERO");
    }
}

TEST_F(BigDecimalTest, ComparesUpToTheScale) {
    EXPECT_TRUE(BigDecimal("1.0") == BigDecimal("1"));
    // Equals compares the text, whereas == compares the number.
    EXPECT_FALSE(BigDecimal("1.0").Equals(BigDecimal("1")));
    EXPECT_TRUE(BigDecimal("-0.5") < BigDecimal("0.1"));
    EXPECT_TRUE(BigDecimal("-2") < BigDecimal("-1.5"));
    EXPECT_TRUE(BigDecimal("") == BigDecimal("0"));
    BigDecimal::setscale(2);
    // At scale 2 both sides are cut to 1.00.
    EXPECT_TRUE(BigDecimal("1.001") == BigDecimal("1.002"));
    // A difference in sign still counts, even though both sides are 0.00 within the scale.
    EXPECT_TRUE(BigDecimal("-0.001") < BigDecimal("0"));
    // The scale passed in replaces the static one; at 2 decimals the two values would be equal.
    EXPECT_EQ(BigDecimal("1").CompareTo(BigDecimal("1.001"), 3), -1);
    // A negative scale is stored as 0.
    BigDecimal::setscale(-4);
    EXPECT_EQ(BigDecimal::getscale(), 0);
}

TEST_F(BigDecimalTest, RoundsHalfUpToExactDigits) {
    struct Case {
        const char* value;
        int scale;
        const char* result;
    };
    // A half moves away from zero, so -0.005 becomes -0.01, and 9.995 carries over into 10.00.
    // Short values are padded to the scale, but scale 0 returns 1.2345 untouched. A negative value
    // that rounds to zero keeps its sign, while an input of -0.000 loses it.
    const Case cases[] = {
        {"0.125", 2, "0.13"}, {"9.995", 2, "10.00"},   {"-0.005", 2, "-0.01"}, {"-0.001", 2, "-0.00"},
        {"3", 3, "3.000"},    {"1.2345", 0, "1.2345"}, {"x", 2, "0.000"},      {"-0.000", 2, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigDecimal(c.value).round(c.scale).value, c.result) << c.value;
}

TEST_F(BigDecimalTest, PartsAndConversions) {
    EXPECT_EQ(BigDecimal("12.34").getIntPart(), "12");
    EXPECT_EQ(BigDecimal("12.34").getDecPart(), "34");
    EXPECT_EQ(BigDecimal(".5").getIntPart(), "0");
    // The missing zero is filled in and the minus sign kept, since the decimal part alone could
    // not show that the value is negative.
    EXPECT_EQ(BigDecimal("-.5").getIntPart(), "-0");
    EXPECT_EQ(BigDecimal("7").getDecPart(), "0");
    EXPECT_EQ(BigDecimal::getIntPart(BigDecimal("3.9")).value, "3");
    EXPECT_EQ(BigDecimal(" -42 ").toInt(), -42);
    // A fraction is a format error for integer conversion; it is not cut off.
    EXPECT_THROW(BigDecimal("4.5").toInt(), Quillon::FormatException);
    // 4294967296 is 2^32, one more than an unsigned 32-bit value can hold. The next check uses
    // 2^64 - 1, the largest that fits in 64 bits.
    EXPECT_THROW(BigDecimal("4294967296").toUInt(), Quillon::OverflowException);
    EXPECT_EQ(BigDecimal("18446744073709551615").toULong(), 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(BigDecimal("2.5").toDouble(), 2.5);
    // Floating-point conversion accepts exponents, although arithmetic treats 1e5 as unreadable.
    EXPECT_FLOAT_EQ(BigDecimal("1e3").toFloat(), 1000.0f);
    EXPECT_THROW(BigDecimal("1e400").toDouble(), Quillon::OverflowException);
    EXPECT_THROW(BigDecimal("0x10").toDouble(), Quillon::FormatException);
    // A float becomes its short decimal text, not the longer expansion of its binary value.
    EXPECT_EQ(BigDecimal(0.1f).value, "0.1");
    EXPECT_EQ(BigDecimal(Quillon::BigInteger(-12)).value, "-12");
    EXPECT_EQ(BigDecimal('7').value, "7");
}
