#include "numbers/WordOps.h"

#include <algorithm>
#include <memory>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace Quillon::WordOps {

#if defined(__x86_64__)

namespace {
bool DetectCarryChains() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_BMI2) && (b & bit_ADX);
}
} // namespace

const bool HasCarryChains = DetectCarryChains();

// One word of r += a * w: the product's low half takes the previous high half on the CF chain
// and r's word on the OF chain; cout receives the new high half.
#define PINVALE_ADDMUL_WORD(off, cin, cout)                                                                  \
    "mulx " off "(%[a]), %[lo], %[" cout "]\n\t"                                                             \
    "adcx %[" cin "], %[lo]\n\t"                                                                             \
    "adox " off "(%[r]), %[lo]\n\t"                                                                          \
    "mov %[lo], " off "(%[r])\n\t"

// One word of r -= a * w, as ~(~r + a * w).
#define PINVALE_SUBMUL_WORD(off, cin, cout)                                                                  \
    "mov " off "(%[r]), %[t]\n\t"                                                                            \
    "not %[t]\n\t"                                                                                           \
    "mulx " off "(%[a]), %[lo], %[" cout "]\n\t"                                                             \
    "adcx %[" cin "], %[lo]\n\t"                                                                             \
    "adox %[t], %[lo]\n\t"                                                                                   \
    "not %[lo]\n\t"                                                                                          \
    "mov %[lo], " off "(%[r])\n\t"

// The n % 4 leading words one at a time, then four per round. Only lea, mov, not and jrcxz run
// between the words, so both carry flags survive the loop control.
#define PINVALE_MUL_ROW(WORD)                                                                                \
    "xor %k[c], %k[c]\n\t"                                                                                   \
    "mov %[rem], %%rcx\n\t"                                                                                  \
    "jrcxz 3f\n"                                                                                             \
    "1:\n\t" WORD("0", "c", "h") "mov %[h], %[c]\n\t"                                                        \
                                 "lea 8(%[a]), %[a]\n\t"                                                     \
                                 "lea 8(%[r]), %[r]\n\t"                                                     \
                                 "lea 1(%%rcx), %%rcx\n\t"                                                   \
                                 "jrcxz 3f\n\t"                                                              \
                                 "jmp 1b\n"                                                                  \
                                 "3:\n\t"                                                                    \
                                 "mov %[quads], %%rcx\n\t"                                                   \
                                 "jrcxz 7f\n\t"                                                              \
                                 "jmp 4f\n"                                                                  \
                                 "7:\n\t"                                                                    \
                                 "jmp 5f\n"                                                                  \
                                 "4:\n\t" WORD("0", "c", "h") WORD("8", "h", "c") WORD("16", "c", "h")       \
                                     WORD("24", "h", "c") "lea 32(%[a]), %[a]\n\t"                           \
                                                          "lea 32(%[r]), %[r]\n\t"                           \
                                                          "lea 1(%%rcx), %%rcx\n\t"                          \
                                                          "jrcxz 5f\n\t"                                     \
                                                          "jmp 4b\n"                                         \
                                                          "5:\n\t"                                           \
                                                          "mov $0, %k[lo]\n\t"                               \
                                                          "adcx %[lo], %[c]\n\t"                             \
                                                          "adox %[lo], %[c]\n\t"

Word AddMul1Long(Word* r, const Word* a, std::size_t n, Word w) noexcept {
    Word c, lo, h;
    const long rem = -long(n % 4), quads = -long(n / 4);
    asm volatile(PINVALE_MUL_ROW(PINVALE_ADDMUL_WORD)
                 : [c] "=&r"(c), [lo] "=&r"(lo), [h] "=&r"(h), [a] "+r"(a), [r] "+r"(r)
                 : [rem] "r"(rem), [quads] "r"(quads), "d"(w)
                 : "rcx", "cc", "memory");
    return c;
}

Word SubMul1Long(Word* r, const Word* a, std::size_t n, Word w) noexcept {
    Word c, lo, h, t;
    const long rem = -long(n % 4), quads = -long(n / 4);
    asm volatile(PINVALE_MUL_ROW(PINVALE_SUBMUL_WORD)
                 : [c] "=&r"(c), [lo] "=&r"(lo), [h] "=&r"(h), [t] "=&r"(t), [a] "+r"(a), [r] "+r"(r)
                 : [rem] "r"(rem), [quads] "r"(quads), "d"(w)
                 : "rcx", "cc", "memory");
    return c;
}

#undef PINVALE_MUL_ROW
#undef PINVALE_SUBMUL_WORD
#undef PINVALE_ADDMUL_WORD

#endif

namespace {

// Below this many words per operand schoolbook multiplication beats Karatsuba.
constexpr std::size_t KaratsubaThreshold = 24;

// Column by column with a three-word accumulator in registers: short products never go through
// memory between rows. Amounts up to 2^256 multiply this way.
template <std::size_t N, std::size_t M> void MulColumns(Word* r, const Word* a, const Word* b) {
    Word c0 = 0, c1 = 0, c2 = 0;
#pragma GCC unroll 8
    for (std::size_t k = 0; k + 1 < N + M; ++k) {
#pragma GCC unroll 4
        for (std::size_t i = (k < M ? 0 : k - M + 1); i <= (k < N ? k : N - 1); ++i) {
            const DWord p = DWord(a[i]) * b[k - i];
            const DWord lo = DWord(c0) + Word(p);
            c0 = Word(lo);
            const DWord hi = DWord(c1) + Word(p >> 64) + Word(lo >> 64);
            c1 = Word(hi);
            c2 += Word(hi >> 64);
        }
        r[k] = c0;
        c0 = c1;
        c1 = c2;
        c2 = 0;
    }
    r[N + M - 1] = c0;
}

void MulBasecase(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) {
    if (n <= 4) {
        switch (n * 4 + m) {
        case 2 * 4 + 2:
            return MulColumns<2, 2>(r, a, b);
        case 3 * 4 + 2:
            return MulColumns<3, 2>(r, a, b);
        case 3 * 4 + 3:
            return MulColumns<3, 3>(r, a, b);
        case 4 * 4 + 2:
            return MulColumns<4, 2>(r, a, b);
        case 4 * 4 + 3:
            return MulColumns<4, 3>(r, a, b);
        case 4 * 4 + 4:
            return MulColumns<4, 4>(r, a, b);
        default:
            break;
        }
    }
    r[n] = Mul1(r, a, n, b[0]);
    for (std::size_t j = 1; j < m; ++j)
        r[n + j] = AddMul1(r + j, a, n, b[j]);
}

// r[0..n) += a[0..m), m <= n, with the carry rippling up; the caller knows it cannot leave r.
void AddInto(Word* r, std::size_t n, const Word* a, std::size_t m) {
    Add(r, r, n, a, m);
}
void SubFrom(Word* r, std::size_t n, const Word* a, std::size_t m) {
    Sub(r, r, n, a, m);
}

// d[0..k) = |x[0..k) - y[0..h)| with h <= k; returns true when x < y.
bool AbsDiff(Word* d, const Word* x, std::size_t k, const Word* y, std::size_t h) {
    bool less = (k == h || std::all_of(x + h, x + k, [](Word w) { return w == 0; })) && CompareN(x, y, h) < 0;
    if (less) {
        SubN(d, y, x, h);
        std::fill(d + h, d + k, Word(0));
    } else {
        Sub(d, x, k, y, h);
    }
    return less;
}

std::size_t ScratchSize(std::size_t n) {
    std::size_t total = 0;
    while (n >= KaratsubaThreshold) {
        std::size_t k = n - n / 2;
        total += 6 * k + 1;
        n = k;
    }
    return total;
}

// Square-size Karatsuba, subtractive form: z1 = z0 + z2 - (a1 - a0)(b1 - b0), so the operands of
// the middle product never carry past k words.
void MulSquare(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch) {
    if (n < KaratsubaThreshold) {
        MulBasecase(r, a, n, b, n);
        return;
    }
    const std::size_t h = n / 2, k = n - h;
    Word* da = scratch;
    Word* db = da + k;
    Word* t = db + k;
    Word* mid = t + 2 * k;
    Word* next = mid + 2 * k + 1;

    bool negA = AbsDiff(da, a + h, k, a, h);
    bool negB = AbsDiff(db, b + h, k, b, h);
    MulSquare(r, a, b, h, next);                 // z0 in r[0..2h)
    MulSquare(r + 2 * h, a + h, b + h, k, next); // z2 in r[2h..2n)
    MulSquare(t, da, db, k, next);

    std::copy(r + 2 * h, r + 2 * n, mid);
    mid[2 * k] = 0;
    AddInto(mid, 2 * k + 1, r, 2 * h);
    if (negA == negB)
        SubFrom(mid, 2 * k + 1, t, 2 * k);
    else
        AddInto(mid, 2 * k + 1, t, 2 * k);
    AddInto(r + h, 2 * n - h, mid, 2 * k + 1);
}

} // namespace

// The quotient rows of a long division of u[0..n] (already shifted) by the normalized d[0..m).
// M is m when it is small enough to unroll, else 0. The top two words of the running remainder
// stay in registers from one row to the next.
template <std::size_t M> void DivRemRows(Word* q, Word* u, std::size_t n, const Word* d, std::size_t m) {
    if constexpr (M != 0) m = M;
    const Word d1 = d[m - 1], d0 = d[m - 2];
    const Word v = Reciprocal3By2(d1, d0);
    // The shifted top word is below d1, so the first window's top two words are below <d1, d0>;
    // every later window starts with a remainder below the divisor.
    Word r1 = u[n], r0 = u[n - 1];
    for (std::size_t j = n - m + 1; j-- > 0;) {
        Word* window = u + j;
        Word qhat;
        if (r1 == d1 && r0 == d0) [[unlikely]] {
            // The quotient word is exactly 2^64 - 1 here, and the subtraction cannot go negative.
            qhat = ~Word(0);
            window[m] = r1;
            window[m - 1] = r0;
            SubMul1(window, d, m, qhat);
            r1 = window[m - 1];
            r0 = window[m - 2];
        } else {
            qhat = Div3By2(r1, r0, window[m - 2], d1, d0, v, r1, r0);
            // The top two words are done; take qhat times the lower divisor words from the rest.
            Word borrow = 0;
            if constexpr (M != 0) {
                for (std::size_t i = 0; i < M - 2; ++i) {
                    DWord p = DWord(d[i]) * qhat + Word(~window[i]) + borrow;
                    window[i] = ~Word(p);
                    borrow = Word(p >> 64);
                }
            } else {
                borrow = SubMul1(window, d, m - 2, qhat);
            }
            const Word b0 = r0 < borrow;
            r0 -= borrow;
            const Word b1 = r1 < b0;
            r1 -= b0;
            if (b1) [[unlikely]] {
                --qhat;
                window[m - 2] = r0;
                window[m - 1] = r1;
                AddN(window, window, d, m);
                r1 = window[m - 1];
                r0 = window[m - 2];
            }
        }
        if (q) q[j] = qhat;
    }
    u[m - 1] = r1;
    u[m - 2] = r0;
}

void DivRem(Word* q, Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) {
    const int s = LeadingZeros(b[m - 1]);
    constexpr std::size_t StackWords = 160;
    Word stackBuf[StackWords];
    std::unique_ptr<Word[]> heapBuf;
    Word* buf = stackBuf;
    if (n + 1 + m > StackWords) {
        heapBuf = std::make_unique<Word[]>(n + 1 + m);
        buf = heapBuf.get();
    }
    Word* u = buf;     // n + 1 words: the shifted dividend, becoming the remainder
    const Word* d = b; // m words: the shifted divisor
    if (s != 0) {
        u[n] = ShiftLeft(u, a, n, s);
        ShiftLeft(buf + n + 1, b, m, s);
        d = buf + n + 1;
    } else {
        std::copy(a, a + n, u);
        u[n] = 0;
    }
    switch (m) {
    case 2:
        DivRemRows<2>(q, u, n, d, m);
        break;
    case 3:
        DivRemRows<3>(q, u, n, d, m);
        break;
    case 4:
        DivRemRows<4>(q, u, n, d, m);
        break;
    default:
        DivRemRows<0>(q, u, n, d, m);
        break;
    }
    if (r) {
        if (s != 0)
            ShiftRight(r, u, m, s);
        else
            std::copy(u, u + m, r);
    }
}

void Multiply(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) {
    if (m < KaratsubaThreshold) {
        MulBasecase(r, a, n, b, m);
        return;
    }
    constexpr std::size_t StackWords = 1024;
    Word stackBuf[StackWords];
    std::unique_ptr<Word[]> heapBuf;
    // Room for the square product plus one partial product of the unbalanced rows below.
    const std::size_t need = ScratchSize(m) + 2 * m;
    Word* scratch = stackBuf;
    if (need > StackWords) {
        heapBuf = std::make_unique<Word[]>(need);
        scratch = heapBuf.get();
    }
    Word* partial = scratch;
    Word* squareScratch = scratch + 2 * m;
    // Cut the longer operand into m-word rows, each a square product added at its offset.
    MulSquare(r, a, b, m, squareScratch);
    std::fill(r + 2 * m, r + n + m, Word(0));
    std::size_t offset = m;
    for (; offset + m <= n; offset += m) {
        MulSquare(partial, a + offset, b, m, squareScratch);
        AddInto(r + offset, n + m - offset, partial, 2 * m);
    }
    if (offset < n) {
        const std::size_t rest = n - offset;
        MulBasecase(partial, b, m, a + offset, rest);
        AddInto(r + offset, n + m - offset, partial, m + rest);
    }
}

} // namespace Quillon::WordOps
