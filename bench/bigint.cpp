// BigInteger against GMP's mpz_class and Boost.Multiprecision's cpp_int, side by side.
// Sizes are in 64-bit words; division divides a 2N-word value by an N-word one. Every variant
// produces a fresh result value per operation, as game code does with its immutable amounts;
// "gmp_reuse" additionally shows GMP writing into a destination it keeps between operations.
#include "numbers/BigInteger.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmpxx.h>

#include <random>
#include <string>

using boost::multiprecision::cpp_int;
using Quillon::BigInteger;

namespace {

// Writes the most significant word first, 16 digits to a word, so the text has exactly 16 * words
// characters.
std::string RandomHex(int words, std::mt19937_64& rng) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < words; ++i) {
        std::uint64_t w = rng();
        // The top bit of the first word is forced on so that the value fills all its words: a draw
        // of 0 becomes 8000000000000000. Later words keep their leading zeros.
        if (i == 0) w |= std::uint64_t(1) << 63;
        for (int shift = 60; shift >= 0; shift -= 4)
            text += digits[(w >> shift) & 0xF];
    }
    return text;
}

struct Operands {
    std::string a, b, wide; // hex: a and b of N words, wide of 2N words
    std::string bNearA;     // a with only its lowest word changed
    std::string decimal;    // a in decimal
};

// The seed depends on the size alone, so all the libraries work on identical numbers at the same
// N, run after run. The order of the draws is part of that: moving a RandomHex call changes the
// operands.
Operands MakeOperands(int words) {
    std::mt19937_64 rng(std::uint64_t(words) * 7919);
    Operands o;
    o.a = RandomHex(words, rng);
    o.b = RandomHex(words, rng);
    o.wide = RandomHex(2 * words, rng);
    o.bNearA = o.a;
    // A trailing 7 becomes 0 and a trailing 0 becomes 1, so the two values are never equal, and a
    // comparison that starts at the top word finds no difference until the lowest one.
    o.bNearA.back() = o.bNearA.back() == '0' ? '1' : '0';
    o.decimal = mpz_class(o.a, 16).get_str(10);
    return o;
}

BigInteger Ours(const std::string& hex) {
    return BigInteger::Construct(hex, 16);
}
mpz_class Gmp(const std::string& hex) {
    return mpz_class(hex, 16);
}
// cpp_int picks the base from the prefix of the text; without 0x the digits would be read as
// decimal and a letter would make the constructor throw.
cpp_int Boost(const std::string& hex) {
    return cpp_int("0x" + hex);
}

// Used as a template argument, so if constexpr leaves just the chosen operation in the timed loop.
// The last branch of each benchmark template takes whatever was not tested before it as
// FromDecimal, so a new operation needs a branch of its own in all four.
enum class Op { Add, Subtract, Multiply, Divide, Compare, ToDecimal, FromDecimal };

template <Op op> void OursBench(benchmark::State& state) {
    const Operands o = MakeOperands(int(state.range(0)));
    const BigInteger a = Ours(o.a), b = Ours(o.b), wide = Ours(o.wide), near = Ours(o.bNearA);
    for (auto _ : state) {
        if constexpr (op == Op::Add) {
            // Both operands have their top bit set, so the sum always carries into one more word:
            // at N = 1, two values of at least 2^63 add up to at least 2^64.
            BigInteger c = a + b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Subtract) {
            BigInteger c = a - b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Multiply) {
            BigInteger c = a * b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Divide) {
            // Dividend and divisor both have their top bit set, so the quotient takes N words or N
            // + 1, never fewer.
            BigInteger c = wide / a;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Compare) {
            int c = BigInteger::Compare(a, near);
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::ToDecimal) {
            std::string s = a.ToString();
            benchmark::DoNotOptimize(s);
        } else {
            BigInteger c(o.decimal);
            benchmark::DoNotOptimize(c);
        }
    }
}

template <Op op> void GmpBench(benchmark::State& state) {
    const Operands o = MakeOperands(int(state.range(0)));
    const mpz_class a = Gmp(o.a), b = Gmp(o.b), wide = Gmp(o.wide), near = Gmp(o.bNearA);
    for (auto _ : state) {
        if constexpr (op == Op::Add) {
            // In gmpxx, a + b is only an expression object; naming the type mpz_class is what
            // makes the addition happen here. With auto it would not be computed.
            mpz_class c = a + b;
            benchmark::DoNotOptimize(c.get_mpz_t());
        } else if constexpr (op == Op::Subtract) {
            mpz_class c = a - b;
            benchmark::DoNotOptimize(c.get_mpz_t());
        } else if constexpr (op == Op::Multiply) {
            mpz_class c = a * b;
            benchmark::DoNotOptimize(c.get_mpz_t());
        } else if constexpr (op == Op::Divide) {
            mpz_class c = wide / a;
            benchmark::DoNotOptimize(c.get_mpz_t());
        } else if constexpr (op == Op::Compare) {
            int c = cmp(a, near);
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::ToDecimal) {
            std::string s = a.get_str(10);
            benchmark::DoNotOptimize(s);
        } else {
            mpz_class c(o.decimal, 10);
            benchmark::DoNotOptimize(c.get_mpz_t());
        }
    }
}

template <Op op> void GmpReuseBench(benchmark::State& state) {
    const Operands o = MakeOperands(int(state.range(0)));
    const mpz_class a = Gmp(o.a), b = Gmp(o.b), wide = Gmp(o.wide), near = Gmp(o.bNearA);
    // Grows the destination to 4N words before timing starts, more than the results below need: at
    // N = 32 it has 128 words, while the product takes 64.
    mpz_class c = wide * wide;
    // mpz_get_str writes into this buffer without checking its length. It needs the digits and a
    // terminating null, plus one place for a sign, which a, being positive, leaves unused.
    std::string s(o.decimal.size() + 2, ' ');
    for (auto _ : state) {
        if constexpr (op == Op::Add) {
            mpz_add(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        } else if constexpr (op == Op::Subtract) {
            mpz_sub(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        } else if constexpr (op == Op::Multiply) {
            mpz_mul(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        } else if constexpr (op == Op::Divide) {
            mpz_tdiv_q(c.get_mpz_t(), wide.get_mpz_t(), a.get_mpz_t());
        } else if constexpr (op == Op::Compare) {
            int r = mpz_cmp(a.get_mpz_t(), near.get_mpz_t());
            benchmark::DoNotOptimize(r);
        } else if constexpr (op == Op::ToDecimal) {
            mpz_get_str(s.data(), 10, a.get_mpz_t());
        } else {
            mpz_set_str(c.get_mpz_t(), o.decimal.c_str(), 10);
        }
        // Both destinations outlive the loop, so they are marked as used on each pass; otherwise a
        // write that the next pass replaces could count as dead.
        benchmark::DoNotOptimize(c.get_mpz_t());
        benchmark::DoNotOptimize(s.data());
    }
}

template <Op op> void BoostBench(benchmark::State& state) {
    const Operands o = MakeOperands(int(state.range(0)));
    const cpp_int a = Boost(o.a), b = Boost(o.b), wide = Boost(o.wide), near = Boost(o.bNearA);
    for (auto _ : state) {
        if constexpr (op == Op::Add) {
            cpp_int c = a + b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Subtract) {
            cpp_int c = a - b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Multiply) {
            cpp_int c = a * b;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Divide) {
            cpp_int c = wide / a;
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::Compare) {
            int c = a.compare(near);
            benchmark::DoNotOptimize(c);
        } else if constexpr (op == Op::ToDecimal) {
            std::string s = a.str();
            benchmark::DoNotOptimize(s);
        } else {
            // A leading 0 would make cpp_int read octal; GMP wrote this text without leading
            // zeros, so it is read as decimal.
            cpp_int c(o.decimal);
            benchmark::DoNotOptimize(c);
        }
    }
}

// Turns the operation's name into both the template argument and the label, so Add at 8 words is
// listed as Add/ours/8. The last registration has no semicolon because the line using the macro
// supplies it.
#define PINVALE_BIGINT_BENCH(op)                                                                             \
    BENCHMARK(OursBench<Op::op>)->Name(#op "/ours")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(32);                \
    BENCHMARK(GmpBench<Op::op>)->Name(#op "/gmp")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(32);                  \
    BENCHMARK(GmpReuseBench<Op::op>)->Name(#op "/gmp_reuse")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(32);       \
    BENCHMARK(BoostBench<Op::op>)->Name(#op "/cpp_int")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(32)

PINVALE_BIGINT_BENCH(Add);
PINVALE_BIGINT_BENCH(Subtract);
PINVALE_BIGINT_BENCH(Multiply);
PINVALE_BIGINT_BENCH(Divide);
PINVALE_BIGINT_BENCH(Compare);
PINVALE_BIGINT_BENCH(ToDecimal);
PINVALE_BIGINT_BENCH(FromDecimal);

} // namespace

BENCHMARK_MAIN();
