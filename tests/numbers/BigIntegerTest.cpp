/*
 * Pins down how BigInteger parses, prints, divides, raises to powers, converts to built-in
 * integers and shares copies. Most tests build values from text or built-in integers and compare
 * them through ToString or equality, so a fault in printing or comparison can show up in several
 * tests at once. Failures are told apart by exception type, and for argument errors sometimes by
 * parameter name as well. The tests share no state and can run in any order.
 */
#include "numbers/BigInteger.h"

#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Quillon::BigInteger;

// Surrounding blanks, tabs and line ends are skipped, leading zeros vanish, and digits above 9 may
// be letters of either case. A lone minus sign reads as zero. For "-zz" in radix 36 the value is
// 35 * 36 + 35 = 1295, negated.
TEST(BigInteger, ParsesAndPrintsInSeveralRadices) {
    struct Case {
        const char* text;
        int radix;
        const char* decimal;
    };
    const Case cases[] = {
        {"  -00123  ", 10, "-123"},
        {"0", 10, "0"},
        {"-0", 10, "0"},
        {"ff", 16, "255"},
        {"FF", 16, "255"},
        {"-zz", 36, "-1295"},
        {"101", 2, "5"},
        {"\t42\n", 10, "42"},
        {"-", 10, "0"},
        {"18446744073709551616", 10, "18446744073709551616"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BigInteger::Construct(c.text, c.radix).ToString(), c.decimal);
    }
    EXPECT_EQ(BigInteger(0).ToString(2), "0");
    EXPECT_EQ(BigInteger(0).ToString(36), "0");
    EXPECT_EQ(BigInteger(-255).ToString(10), "-255");
    // The sign is printed in radix 10 but not in radix 16, where -255 gives the same text as 255.
    EXPECT_EQ(BigInteger(-255).ToString(16), "ff");
    EXPECT_EQ(BigInteger(35).ToString(36), "z");
}

// Digits are checked against the radix, so the same text can be good or bad: "12a" fails in radix
// 10, yet in radix 11 it is 1 * 121 + 2 * 11 + 10 = 153. An inner blank and a leading plus are
// refused like a bad digit.
TEST(BigInteger, RejectsBadTextAndRadix) {
    try {
        static_cast<void>(BigInteger("12a"));
        FAIL();
    } catch (const Quillon::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "digits");
    }
    EXPECT_EQ(BigInteger::Construct("12a", 11).ToString(), "153");
    EXPECT_THROW(BigInteger("1 2"), Quillon::ArgumentOutOfRangeException);
    EXPECT_THROW(BigInteger("+5"), Quillon::ArgumentOutOfRangeException);
    // Text of blanks alone fails with another exception type than a bad digit does, so a caller
    // that catches only the argument error misses it.
    EXPECT_THROW(BigInteger("   "), Quillon::IndexOutOfRangeException);
    EXPECT_THROW(BigInteger(static_cast<const char*>(nullptr)), Quillon::ArgumentNullException);
    try {
        (void)BigInteger(5).ToString(37);
        FAIL();
    } catch (const Quillon::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "radix");
    }
}

// The quotient drops its fraction and the remainder takes the sign of the dividend, which keeps a
// = q * b + r: -7 / 2 gives -3 and -1, since -3 * 2 - 1 = -7.
TEST(BigInteger, DivisionTruncatesTowardZero) {
    struct Case {
        std::int64_t a, b, q, r;
    };
    const Case cases[] = {{-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
                          {1, 2, 0, 1},    {-1, 2, 0, -1}, {6, 3, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.q));
        EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.r));
    }
    EXPECT_THROW(BigInteger(5) / BigInteger(0), Quillon::DivideByZeroException);
    EXPECT_THROW(BigInteger(5) % BigInteger(0), Quillon::DivideByZeroException);
}

TEST(BigInteger, PowSquaresAndMultiplies) {
    // Zero to the power zero counts as one, and an odd power keeps the sign of a negative base.
    EXPECT_EQ(BigInteger::Pow(0, 0), BigInteger(1));
    EXPECT_EQ(BigInteger::Pow(-5, 0), BigInteger(1));
    EXPECT_EQ(BigInteger::Pow(-2, 3), BigInteger(-8));
    EXPECT_EQ(BigInteger(10).Pow(30).ToString(), "1000000000000000000000000000000");
    try {
        (void)BigInteger::Pow(2, -1);
        FAIL();
    } catch (const Quillon::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "power");
        EXPECT_NE(std::string(e.what()).find("Currently negative exponents are not supported"),
                  std::string::npos);
    }
}

// Values at the very edge of a type convert, and one step past it throws instead of wrapping:
// -32768 fits 16 signed bits while 32768 does not.
TEST(BigInteger, ConversionsCheckTheirRange) {
    const BigInteger maxU64(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(maxU64.ToString(), "18446744073709551615");
    // All 64 bits are set here, so this would fail if the top bit were taken for a sign.
    EXPECT_FALSE(maxU64.IsNegative());
    EXPECT_EQ(BigInteger::ToUInt64(maxU64), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(BigInteger::ToInt64(BigInteger(std::numeric_limits<std::int64_t>::min())),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(BigInteger::ToInt16(BigInteger(-32768)), -32768);
    EXPECT_THROW(BigInteger::ToInt16(BigInteger(32768)), Quillon::OverflowException);
    EXPECT_THROW(BigInteger::ToUInt16(BigInteger(-1)), Quillon::OverflowException);
    EXPECT_THROW(BigInteger::ToInt32(BigInteger("2147483648")), Quillon::OverflowException);
    EXPECT_EQ(BigInteger::ToUInt32(BigInteger("4294967295")), 4294967295u);
    EXPECT_THROW(BigInteger::ToInt64(maxU64), Quillon::OverflowException);
    EXPECT_THROW(BigInteger::ToUInt64(maxU64 + 1), Quillon::OverflowException);
}

TEST(BigInteger, HexFormsShowTwosComplementWords) {
    EXPECT_EQ(BigInteger(0).ToHexString(), "0");
    EXPECT_EQ(BigInteger(255).ToHexString(), "FF");
    EXPECT_EQ(BigInteger(std::numeric_limits<std::uint64_t>::max()).ToHexString(), "FFFFFFFFFFFFFFFF");
    // The low word is zero and must still be padded to eight digits, giving "1" followed by
    // "00000000".
    EXPECT_EQ(BigInteger(std::int64_t(1) << 32).ToHexString(), "100000000");
    EXPECT_EQ(BigInteger(-1).ToHexString(), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(BigInteger(-255).ToHexString(), "FFFFFFFFFFFFFF01");
    // The words are listed lowest first, the reverse of ToHexString: -255 is FFFFFF01 followed by
    // the sign-filled FFFFFFFF.
    EXPECT_EQ(BigInteger(-255).GetDataAsString(), "DataUsed: 2 Data: FFFFFF01 FFFFFFFF");
}

TEST(BigInteger, CopiesShareAndAssignmentRebinds) {
    const BigInteger big = BigInteger::Pow(7, 400);
    BigInteger copy = big;
    EXPECT_EQ(copy, big);
    // The addition must change only copy; if it reached digits shared with big, the difference
    // below would be 0 instead of 1.
    copy += 1;
    EXPECT_EQ(copy - big, BigInteger(1));
    BigInteger counter = 5;
    BigInteger before = counter++;
    EXPECT_EQ(before, BigInteger(5));
    EXPECT_EQ(counter, BigInteger(6));
    EXPECT_EQ(--counter, BigInteger(5));
    // Equal values need equal hashes however they were made, so a parsed negative zero must not
    // keep its sign, and a number read back from its own text must hash as before.
    EXPECT_EQ(BigInteger("-0").GetHashCode(), BigInteger(0).GetHashCode());
    EXPECT_EQ(big.GetHashCode(), BigInteger(big.ToString()).GetHashCode());
}
