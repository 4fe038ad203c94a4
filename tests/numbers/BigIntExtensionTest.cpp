/*
 * Tests three helpers for big integers: shortening a number to its leading characters plus an
 * exponent, clamping, and turning a pair of integers into a fraction from 0 to 1. The fraction has
 * an approximate path for values beyond 64 bits, which works in steps of 1/300 and logs an error
 * when its search finds no step.
 */
#include "numbers/BigIntExtension.h"

#include "engine/EngineLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quillon::BigInteger;
using Quillon::BigIntExtension;

TEST(BigIntExtension, ToEStringKeepsLeadingCharacters) {
    struct Case {
        const char* value;
        int remain;
        const char* text;
    };
    // The exponent is the number of characters dropped: 1000000 has seven, keeps four and gets e3.
    // The minus sign uses up one of the kept places, so -123456789 keeps -123 and drops six.
    // Digits are cut, not rounded.
    const Case cases[] = {
        {"999", 4, "999"},
        {"1000", 4, "1000"},
        {"1000000", 4, "1000<color=#ffe10eff>e3</color>"},
        {"123456789", 4, "1234<color=#ffe10eff>e5</color>"},
        {"-123456789", 4, "-123<color=#ffe10eff>e6</color>"},
        {"123456789012345678", 16, "1234567890123456<color=#ffe10eff>e2</color>"},
        {"123456789012345678901234567890", 4, "1234<color=#ffe10eff>e26</color>"},
        {"0", 4, "0"},
    };
    // The buffer form replaces whatever the reused buffer held before.
    std::string buffer = "left over from a longer text than any of these";
    for (const auto& c : cases) {
        EXPECT_EQ(BigIntExtension::ToEString(BigInteger(c.value), c.remain), c.text);
        BigIntExtension::ToEString(BigInteger(c.value), c.remain, buffer);
        EXPECT_EQ(buffer, c.text);
    }
}

TEST(BigIntExtension, ClampReturnsTheChosenArgument) {
    const BigInteger low(10), high(20), below(5), inside(15), above(25);
    // Addresses are compared because Clamp returns a reference to one of its arguments. Callers
    // must therefore keep those arguments alive while they use the result.
    EXPECT_EQ(&BigIntExtension::Clamp(below, low, high), &low);
    EXPECT_EQ(&BigIntExtension::Clamp(above, low, high), &high);
    EXPECT_EQ(&BigIntExtension::Clamp(inside, low, high), &inside);
}

TEST(BigIntExtension, NearestPercent) {
    EXPECT_EQ(BigIntExtension::NearestPercent(5, 5), 1.0f);
    // Values above the total give 1 and negative values give 0.
    EXPECT_EQ(BigIntExtension::NearestPercent(6, 5), 1.0f);
    EXPECT_EQ(BigIntExtension::NearestPercent(0, 5), 0.0f);
    EXPECT_EQ(BigIntExtension::NearestPercent(-3, 5), 0.0f);
    EXPECT_EQ(BigIntExtension::NearestPercent(1, 4), 0.25f);

    // Beyond 64 bits the answer is a whole number of 300ths close to the fraction.
    const BigInteger total = BigInteger::Pow(2, 80) * 300;
    // The total is a multiple of 300, so one unit is exactly 2^80 and 150 units are exactly
    // 150/300.
    const BigInteger unit = total / 300;
    EXPECT_EQ(BigIntExtension::NearestPercent(unit * 150, total), 150.0f / 300.0f);
    EXPECT_EQ(BigIntExtension::NearestPercent(unit * 73 + 5, total), 73.0f / 300.0f);
    // A tiny positive amount gives the first step rather than 0.
    EXPECT_EQ(BigIntExtension::NearestPercent(1, total), 1.0f / 300.0f);
    const float third = BigIntExtension::NearestPercent(total / 3, total);
    // The result may be off by up to one step, so a third is checked with that tolerance.
    EXPECT_NEAR(third, 1.0f / 3.0f, 1.0f / 300.0f);
}

TEST(BigIntExtension, NearestPercentLogsAFailedSearch) {
    // Just below a total whose 300th leaves a remainder: no step lies within reach.
    const BigInteger total("18446744073709551621");
    std::vector<std::string> errors;
    const auto token = Engine::EngineLog::Subscribe(
        [&](Engine::LogLevel level, const std::string& text, const std::string&) {
            // Keeps error entries alone, so log lines of other levels cannot upset the exact
            // comparison below.
            if (level == Engine::LogLevel::Error) errors.push_back(text);
        });
    // A failed search still returns a usable value, here 1, besides logging both numbers.
    EXPECT_EQ(BigIntExtension::NearestPercent(total - 1, total), 1.0f);
    // The callback holds a reference to errors, so it has to be removed before that vector goes
    // out of scope.
    Engine::EngineLog::Unsubscribe(token);
    EXPECT_EQ(errors,
              std::vector<std::string>{"NearestPercent Error 18446744073709551620 18446744073709551621"});
}
