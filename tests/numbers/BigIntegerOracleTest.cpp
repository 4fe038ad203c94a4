// Differential test: random operands of 1 to 64 words, signs mixed, checked against GMP.
#include "numbers/BigInteger.h"
#include "numbers/WordOps.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

using Quillon::BigInteger;

namespace {

// Both members of a pair come from one seeded engine, so a test with a fixed seed replays the same
// numbers on each run. An extra draw, even one whose result is thrown away, shifts everything
// drawn after it.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    // Hex digits of a random magnitude; words are biased towards 0, all-ones and the top bit so
    // that carries, borrows and the long-division corrections are exercised.
    std::string Hex(int words) {
        std::string text;
        static const char* digits = "0123456789abcdef";
        for (int i = 0; i < words; ++i) {
            std::uint64_t w;
            switch (rng_() % 8) {
            case 0:
                w = 0;
                break;
            case 1:
                w = ~std::uint64_t(0);
                break;
            case 2:
                w = std::uint64_t(1) << 63;
                break;
            default:
                w = rng_();
            }
            // The leading word must not be zero, or the number would be shorter than the requested
            // word count. The replacement is 1 plus a 63-bit value, so it lies in 1..2^63 and
            // cannot wrap back to zero.
            if (i == 0 && w == 0) w = 1 + (rng_() >> 1);
            for (int shift = 60; shift >= 0; shift -= 4)
                text += digits[(w >> shift) & 0xF];
        }
        return text;
    }

    int Words(int max) { return 1 + int(rng_() % std::uint64_t(max)); }
    bool Coin() { return rng_() & 1; }
    unsigned Below(unsigned n) { return unsigned(rng_() % n); }

    // A pair of equal values in both libraries.
    std::pair<BigInteger, mpz_class> Value(int maxWords) {
        std::string hex = Hex(Words(maxWords));
        bool negative = Coin();
        // About one value in 16 is zero. If the sign was drawn as negative, the text is then "-0",
        // which has to match GMP's unsigned 0.
        if (Below(16) == 0) hex = "0";
        BigInteger big = BigInteger::Construct((negative ? "-" : "") + hex, 16);
        mpz_class ref(hex, 16);
        if (negative) ref = -ref;
        return {big, ref};
    }

private:
    std::mt19937_64 rng_;
};

std::string Dec(const mpz_class& v) {
    return v.get_str(10);
}

} // namespace

TEST(BigIntegerOracle, ArithmeticMatchesGmp) {
    Operands gen(20261222);
    for (int round = 0; round < 3000; ++round) {
        auto [a, ra] = gen.Value(64);
        auto [b, rb] = gen.Value(round % 3 == 0 ? 4 : 64);
        SCOPED_TRACE(Dec(ra) + " , " + Dec(rb));
        EXPECT_EQ((a + b).ToString(), Dec(ra + rb));
        EXPECT_EQ((a - b).ToString(), Dec(ra - rb));
        EXPECT_EQ((a * b).ToString(), Dec(ra * rb));
        {
            const int c = cmp(ra, rb);
            // GMP promises just the sign of cmp's result, while Compare must return exactly -1, 0
            // or 1: c = 5 becomes 1 - 0 = 1.
            EXPECT_EQ(BigInteger::Compare(a, b), (c > 0) - (c < 0));
        }
        EXPECT_EQ(a == b, ra == rb);
        EXPECT_EQ(a < b, ra < rb);
        EXPECT_EQ(a >= b, ra >= rb);
        if (rb != 0) {
            mpz_class q, r;
            // The tdiv family truncates towards zero, as operator/ must: -7 / 2 is -3 remainder
            // -1, where floor division would give -4 remainder 1. Zero divisors are skipped
            // because GMP treats them as a fatal error.
            mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), ra.get_mpz_t(), rb.get_mpz_t());
            EXPECT_EQ((a / b).ToString(), Dec(q));
            EXPECT_EQ((a % b).ToString(), Dec(r));
            // A product divided by one factor gives the other: the long division's hard path.
            BigInteger p = a * b;
            EXPECT_EQ(p / b, a);
            EXPECT_TRUE((p % b).IsZero());
        }
        // GMP treats negative operands as two's complement with endless sign bits, so -1 & 5 is 5
        // and ~a equals -a - 1.
        EXPECT_EQ((a & b).ToString(), Dec(ra & rb));
        EXPECT_EQ((a | b).ToString(), Dec(ra | rb));
        EXPECT_EQ((a ^ b).ToString(), Dec(ra ^ rb));
        EXPECT_EQ((~a).ToString(), Dec(~ra));
        EXPECT_EQ((-a).ToString(), Dec(-ra));
    }
}

TEST(BigIntegerOracle, ShiftsAndPowMatchGmp) {
    Operands gen(7);
    for (int round = 0; round < 1500; ++round) {
        auto [a, ra] = gen.Value(64);
        const unsigned shift = gen.Below(300);
        SCOPED_TRACE(Dec(ra) + " shift " + std::to_string(shift));
        mpz_class left, right;
        mpz_mul_2exp(left.get_mpz_t(), ra.get_mpz_t(), shift);
        // The right shift rounds towards minus infinity, hence fdiv and not tdiv: -5 >> 1 is -3.
        mpz_fdiv_q_2exp(right.get_mpz_t(), ra.get_mpz_t(), shift);
        EXPECT_EQ((a << int(shift)).ToString(), Dec(left));
        EXPECT_EQ((a >> int(shift)).ToString(), Dec(right));

        auto [base, rbase] = gen.Value(3);
        const unsigned power = gen.Below(24);
        mpz_class expected;
        mpz_pow_ui(expected.get_mpz_t(), rbase.get_mpz_t(), power);
        EXPECT_EQ(BigInteger::Pow(base, BigInteger(power)).ToString(), Dec(expected));
    }
}

TEST(BigIntegerOracle, TextBothWaysMatchesGmp) {
    Operands gen(99);
    for (int round = 0; round < 3000; ++round) {
        auto [a, ra] = gen.Value(64);
        const std::string dec = Dec(ra);
        SCOPED_TRACE(dec);
        EXPECT_EQ(a.ToString(), dec);
        EXPECT_EQ(BigInteger(dec), a);
        mpz_class magnitude = abs(ra);
        EXPECT_EQ(a.ToString(16), magnitude.get_str(16));
        // Below(35) yields 0..34, so the radix covers 2..36, the range in which GMP writes digits
        // as 0-9 and lower-case a-z.
        const int radix = 2 + int(gen.Below(35));
        const std::string text = magnitude.get_str(radix);
        // Only decimal text carries the sign.
        EXPECT_EQ(a.ToString(radix), (radix == 10 && ra < 0 ? "-" : "") + text);
        EXPECT_EQ(BigInteger::Construct(text, radix), BigInteger::Abs(a));
    }
}

TEST(BigIntegerOracle, QuotientStepsMatchGmp) {
    using Quillon::WordOps::Word;
    std::mt19937_64 rng(11);
    auto word = [&rng] {
        switch (rng() % 6) {
        case 0:
            return Word(0);
        case 1:
            return ~Word(0);
        case 2:
            return ~Word(0) - (rng() % 4);
        default:
            return Word(rng());
        }
    };
    for (int i = 0; i < 200000; ++i) {
        // The divisor is normalized: its top bit is set, which also meets mpn_tdiv_qr's demand for
        // a nonzero leading limb.
        const Word d1 = word() | (Word(1) << 63), d0 = word();
        Word u2 = word(), u1 = word();
        const Word u0 = word();
        // The quotient fits one word only if (u2, u1) is below (d1, d0). Operands that break this
        // are replaced by the largest allowed pair, divisor minus one. For d0 = 0 the subtraction
        // wraps u1 to all-ones, so the borrow must come out of u2: (2^63, 0) gives (2^63 - 1,
        // all-ones).
        if (u2 > d1 || (u2 == d1 && u1 >= d0)) {
            u2 = d1;
            u1 = d0 - 1;
            if (d0 == 0) u2 = d1 - 1;
        }
        const Word v = Quillon::WordOps::Reciprocal3By2(d1, d0);
        Word r1 = 0, r0 = 0;
        const Word q = Quillon::WordOps::Div3By2(u2, u1, u0, d1, d0, v, r1, r0);
        // GMP stores limbs lowest first, the reverse of the argument order of Div3By2.
        mp_limb_t num[3] = {u0, u1, u2}, den[2] = {d0, d1}, quo[2] = {0, 0}, rem[2] = {0, 0};
        mpn_tdiv_qr(quo, rem, 0, num, 3, den, 2);
        ASSERT_EQ(quo[1], 0u);
        ASSERT_EQ(q, quo[0]) << u2 << " " << u1 << " " << u0 << " / " << d1 << " " << d0;
        ASSERT_EQ(r0, rem[0]);
        ASSERT_EQ(r1, rem[1]);
    }
}
