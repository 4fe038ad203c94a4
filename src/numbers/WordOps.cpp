#include "numbers/WordOps.h"

#include <algorithm>
#include <memory>

namespace Quillon::WordOps {

namespace {

// Below this many words per operand schoolbook multiplication beats Karatsuba.
constexpr std::size_t KaratsubaThreshold = 24;

void MulBasecase(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) {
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
    Word* u = buf;         // n + 1 words: the shifted dividend, becoming the remainder
    Word* d = buf + n + 1; // m words: the shifted divisor
    if (s != 0) {
        u[n] = ShiftLeft(u, a, n, s);
        ShiftLeft(d, b, m, s);
    } else {
        std::copy(a, a + n, u);
        u[n] = 0;
        std::copy(b, b + m, d);
    }
    const Word d1 = d[m - 1], d0 = d[m - 2];
    const Word v = Reciprocal(d1);

    for (std::size_t j = n - m + 1; j-- > 0;) {
        const Word u2 = u[j + m], u1 = u[j + m - 1], u0 = u[j + m - 2];
        Word qhat, rhat;
        bool rhatOverflow = false;
        if (u2 >= d1) {
            qhat = ~Word(0);
            rhat = u1 + d1;
            rhatOverflow = rhat < u1;
        } else {
            qhat = Div2By1(u2, u1, d1, v, rhat);
        }
        while (!rhatOverflow && DWord(qhat) * d0 > ((DWord(rhat) << 64) | u0)) {
            --qhat;
            Word old = rhat;
            rhat += d1;
            rhatOverflow = rhat < old;
        }
        Word borrow = SubMul1(u + j, d, m, qhat);
        Word top = u[j + m];
        u[j + m] = top - borrow;
        if (top < borrow) {
            --qhat;
            u[j + m] += AddN(u + j, u + j, d, m);
        }
        if (q) q[j] = qhat;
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
