#pragma once
// Magnitude routines on little-endian arrays of 64-bit words, the engine room of BigInteger.
// Callers guarantee sizes and non-aliasing as each routine states; nothing here allocates except
// Multiply's scratch for large operands.
#include <cstddef>
#include <cstdint>

namespace Quillon::WordOps {

using Word = std::uint64_t;
__extension__ typedef unsigned __int128 DWord;

constexpr int WordBits = 64;

#if defined(__x86_64__)
// Long rows go to hand-scheduled routines where the processor has two carry chains (BMI2 and
// ADX): the compiled loops run about half as fast there. False until detected, so any use before
// start-up completes takes the portable path.
extern const bool HasCarryChains;
constexpr std::size_t LongRow = 8;
Word AddMul1Long(Word* r, const Word* a, std::size_t n, Word w) noexcept;
Word SubMul1Long(Word* r, const Word* a, std::size_t n, Word w) noexcept;
#endif

inline int LeadingZeros(Word w) noexcept {
    return __builtin_clzll(w);
}

// Significant length of a[0..n): drops zero words from the top.
inline std::size_t Normalized(const Word* a, std::size_t n) noexcept {
    while (n > 0 && a[n - 1] == 0)
        --n;
    return n;
}

// -1, 0 or +1 comparing a[0..n) and b[0..n).
inline int CompareN(const Word* a, const Word* b, std::size_t n) noexcept {
    while (n-- > 0) {
        if (a[n] != b[n]) return a[n] < b[n] ? -1 : 1;
    }
    return 0;
}

// Compare magnitudes of possibly different lengths (both normalized).
inline int Compare(const Word* a, std::size_t n, const Word* b, std::size_t m) noexcept {
    if (n != m) return n < m ? -1 : 1;
    return CompareN(a, b, n);
}

// r = a + b over n words; returns the carry. r may alias a or b.
inline Word AddN(Word* r, const Word* a, const Word* b, std::size_t n) noexcept {
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        DWord s = DWord(a[i]) + b[i] + carry;
        r[i] = Word(s);
        carry = Word(s >> 64);
    }
    return carry;
}

// r = a - b over n words; returns the borrow. r may alias a or b.
inline Word SubN(Word* r, const Word* a, const Word* b, std::size_t n) noexcept {
    Word borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word ai = a[i], bi = b[i];
        Word d = ai - bi;
        Word b1 = ai < bi;
        r[i] = d - borrow;
        borrow = b1 | (d < borrow);
    }
    return borrow;
}

// r[0..n) = a[0..n) + b[0..m) with n >= m; returns the carry out of word n-1.
inline Word Add(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) noexcept {
    Word carry = AddN(r, a, b, m);
    for (std::size_t i = m; i < n; ++i) {
        Word s = a[i] + carry;
        carry = s < carry;
        r[i] = s;
    }
    return carry;
}

// r[0..n) = a[0..n) - b[0..m) with n >= m; returns the borrow.
inline Word Sub(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) noexcept {
    Word borrow = SubN(r, a, b, m);
    for (std::size_t i = m; i < n; ++i) {
        Word ai = a[i];
        r[i] = ai - borrow;
        borrow = ai < borrow;
    }
    return borrow;
}

// r[0..n) = a[0..n) * w; returns the high word.
inline Word Mul1(Word* r, const Word* a, std::size_t n, Word w) noexcept {
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        DWord p = DWord(a[i]) * w + carry;
        r[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

// r[0..n) += a[0..n) * w; returns the high word.
inline Word AddMul1(Word* r, const Word* a, std::size_t n, Word w) noexcept {
#if defined(__x86_64__)
    if (n >= LongRow && HasCarryChains) return AddMul1Long(r, a, n, w);
#endif
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        DWord p = DWord(a[i]) * w + r[i] + carry;
        r[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

// r[0..n) -= a[0..n) * w; returns the word to subtract from r[n].
// Computed as r - a*w == ~(~r + a*w) over the n words, so the carry chain is the one of AddMul1.
inline Word SubMul1(Word* r, const Word* a, std::size_t n, Word w) noexcept {
#if defined(__x86_64__)
    if (n >= LongRow && HasCarryChains) return SubMul1Long(r, a, n, w);
#endif
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        DWord p = DWord(a[i]) * w + Word(~r[i]) + carry;
        r[i] = ~Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

// r[0..n) = a[0..n) << s, 0 < s < 64; returns the bits shifted out. r may equal a.
inline Word ShiftLeft(Word* r, const Word* a, std::size_t n, int s) noexcept {
    Word out = a[n - 1] >> (WordBits - s);
    for (std::size_t i = n - 1; i > 0; --i)
        r[i] = (a[i] << s) | (a[i - 1] >> (WordBits - s));
    r[0] = a[0] << s;
    return out;
}

// r[0..n) = a[0..n) >> s, 0 < s < 64. r may equal a.
inline void ShiftRight(Word* r, const Word* a, std::size_t n, int s) noexcept {
    for (std::size_t i = 0; i + 1 < n; ++i)
        r[i] = (a[i] >> s) | (a[i + 1] << (WordBits - s));
    r[n - 1] = a[n - 1] >> s;
}

// Reciprocal of a normalized divisor d (top bit set): floor((2^128 - 1) / d) - 2^64, which is
// <~d, ~0> / d and so fits one hardware division.
inline Word Reciprocal(Word d) noexcept {
#if defined(__x86_64__)
    Word q, r;
    asm("divq %[d]" : "=a"(q), "=d"(r) : "a"(~Word(0)), "d"(~d), [d] "r"(d) : "cc");
    return q;
#else
    return Word(((DWord(~d) << 64) | ~Word(0)) / d);
#endif
}

// Reciprocal of the normalized two-word divisor <d1, d0>: floor((2^192 - 1) / <d1, d0>) - 2^64
// (Moller and Granlund, from the one-word reciprocal and two corrections).
inline Word Reciprocal3By2(Word d1, Word d0) noexcept {
    Word v = Reciprocal(d1);
    Word p = d1 * v;
    p += d0;
    if (p < d0) {
        --v;
        if (p >= d1) {
            --v;
            p -= d1;
        }
        p -= d1;
    }
    const DWord t = DWord(v) * d0;
    const Word t1 = Word(t >> 64), t0 = Word(t);
    p += t1;
    if (p < t1) {
        --v;
        if (p > d1 || (p == d1 && t0 >= d0)) --v;
    }
    return v;
}

// Divides <u2, u1, u0> by the normalized <d1, d0> with <u2, u1> < <d1, d0>, using v from
// Reciprocal3By2; returns the quotient word and leaves the two-word remainder in r1, r0.
inline Word Div3By2(Word u2, Word u1, Word u0, Word d1, Word d0, Word v, Word& r1, Word& r0) noexcept {
    // In single words with explicit carries: the compiler keeps these in registers, where
    // two-word arithmetic would go through the stack.
    const DWord p = DWord(v) * u2;
    const Word q0 = Word(p) + u1;
    Word q1 = Word(p >> 64) + u2 + (q0 < u1);
    Word h = u1 - q1 * d1;
    const DWord t = DWord(d0) * q1;
    const Word t0 = Word(t), t1 = Word(t >> 64);
    Word l = u0 - t0;
    h = h - t1 - (u0 < t0);
    const Word b = l < d0;
    l -= d0;
    h = h - d1 - b;
    ++q1;
    if (h >= q0) {
        --q1;
        l += d0;
        h += d1 + (l < d0);
    }
    if (h > d1 || (h == d1 && l >= d0)) [[unlikely]] {
        ++q1;
        const Word c = l < d0;
        l -= d0;
        h -= d1 + c;
    }
    r1 = h;
    r0 = l;
    return q1;
}

// Divides <u1, u0> by normalized d with u1 < d, using its reciprocal v (Moller and Granlund's
// two-by-one step); stores the remainder and returns the quotient.
inline Word Div2By1(Word u1, Word u0, Word d, Word v, Word& rem) noexcept {
    DWord q = DWord(v) * u1 + ((DWord(u1) << 64) | u0);
    Word q1 = Word(q >> 64) + 1;
    Word q0 = Word(q);
    Word r = u0 - q1 * d;
    if (r > q0) {
        --q1;
        r += d;
    }
    if (r >= d) [[unlikely]] {
        ++q1;
        r -= d;
    }
    rem = r;
    return q1;
}

// q[0..n) = a[0..n) / d for a divisor given as dn = d << s (top bit set) with v its Reciprocal;
// returns the remainder. q may equal a.
inline Word DivRem1Pre(Word* q, const Word* a, std::size_t n, Word dn, Word v, int s) noexcept {
    Word r = 0;
    if (s == 0) {
        for (std::size_t i = n; i-- > 0;)
            q[i] = Div2By1(r, a[i], dn, v, r);
        return r;
    }
    r = a[n - 1] >> (WordBits - s);
    for (std::size_t i = n; i-- > 0;) {
        Word limb = (a[i] << s) | (i > 0 ? a[i - 1] >> (WordBits - s) : 0);
        q[i] = Div2By1(r, limb, dn, v, r);
    }
    return r >> s;
}

// q[0..n) = a[0..n) / d; returns the remainder. d != 0. q may equal a.
inline Word DivRem1(Word* q, const Word* a, std::size_t n, Word d) noexcept {
    const int s = LeadingZeros(d);
    return DivRem1Pre(q, a, n, d << s, Reciprocal(d << s), s);
}

// Long division of a[0..n) by b[0..m), n >= m >= 2, b[m-1] != 0: q[0..n-m+1) gets the quotient and
// r[0..m) the remainder (either may be null when not wanted).
void DivRem(Word* q, Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m);

// r[0..n+m) = a[0..n) * b[0..m), n >= m >= 1; r must not overlap a or b.
void Multiply(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m);

} // namespace Quillon::WordOps
