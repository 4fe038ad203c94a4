/*
 * Does arithmetic, shifts, bitwise operations and text conversion on integers of arbitrary length,
 * held as a sign and 64-bit magnitude words, lowest word first. Short values sit in small_, longer
 * ones in a reference-counted heap block that copies share, so a block is not written again once
 * its value is finished. An operation that computes new words starts from an empty result,
 * reserves room for the largest outcome, lets WordOps fill the Builder's words and calls Finish,
 * which trims the size and sets the sign. Zero has size 0 and no sign, and the tests on size_ rely
 * on that.
 */
#include "numbers/BigInteger.h"

#include "framework/Exceptions.h"
#include "numbers/WordOps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

namespace Quillon {

using WordOps::DWord;
using Word = BigInteger::Word;

namespace {

// Words per chunk and the chunk divisor for each radix: the largest power of the radix that
// fits in one word, prepared for repeated division.
struct RadixChunk {
    // The radix raised to the power digits: 10^19 for radix 10, 2^60 (15 digits) for radix 16.
    Word base = 0;
    int digits = 0;
    // base shifted left by shift, so that its top bit is set. The reciprocal in inverse belongs to
    // this form, not to base.
    Word normBase = 0;
    // floor((2^128 - 1) / normBase) with its leading 2^64 cut off by the cast. That part is the
    // same for every normBase with the top bit set, so nothing is lost.
    Word inverse = 0;
    int shift = 0;
};

// Entries 0 and 1 stay zeroed. Their digit count of 0 would make Construct take a remainder by
// zero, so the radix has to be checked before the table is indexed.
constexpr std::array<RadixChunk, 37> MakeChunks() {
    std::array<RadixChunk, 37> table{};
    for (int radix = 2; radix <= 36; ++radix) {
        RadixChunk c;
        c.base = Word(radix);
        c.digits = 1;
        // Dividing the limit, rather than multiplying base first, keeps the test itself from
        // overflowing.
        while (c.base <= std::numeric_limits<Word>::max() / Word(radix)) {
            c.base *= Word(radix);
            ++c.digits;
        }
        c.shift = __builtin_clzll(c.base);
        c.normBase = c.base << c.shift;
        c.inverse = Word(~DWord(0) / c.normBase);
        table[std::size_t(radix)] = c;
    }
    return table;
}

constexpr std::array<RadixChunk, 37> Chunks = MakeChunks();

// Maps a character to its digit value in either letter case. The filler 255 is above the largest
// radix, so one test against the radix rejects both foreign characters and digits too large for
// it, such as 8 in radix 8.
constexpr std::array<unsigned char, 256> MakeDigitValues() {
    std::array<unsigned char, 256> table{};
    for (auto& v : table)
        v = 255;
    for (int c = '0'; c <= '9'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c - 'a' + 10);
    return table;
}

constexpr std::array<unsigned char, 256> DigitValues = MakeDigitValues();

constexpr char LowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char UpperHex[] = "0123456789ABCDEF";

// Two characters for each value from 0 to 99, found at twice the value, so that one division by
// 100 yields two digits.
constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                         "8081828384858687888990919293949596979899";

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Writes the decimal digits of v (exactly width of them, zero-padded) ending at end.
void WriteDecimal(char* end, Word v, int width) {
    // Works from the right in pairs. With v = 507 and width 5 it writes 07, then 05, and the odd
    // place left over gets 0, giving 00507. v must be below 10^width, or the last place would not
    // be a digit.
    while (width >= 2) {
        unsigned r = unsigned(v % 100);
        v /= 100;
        end -= 2;
        end[0] = Pairs[2 * r];
        end[1] = Pairs[2 * r + 1];
        width -= 2;
    }
    if (width == 1) *--end = char('0' + v);
}

int DecimalWidth(Word v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The lower chunks are passed with the full chunk width so that their leading zeros are written;
// without them the digits above would lose their place. The highest chunk is passed with its own
// width from ChunkWidth.
void WriteChunk(char* end, Word v, int width, int radix) {
    if (radix == 10) {
        WriteDecimal(end, v, width);
        return;
    }
    for (int i = 0; i < width; ++i) {
        *--end = LowerDigits[v % Word(radix)];
        v /= Word(radix);
    }
}

int ChunkWidth(Word v, int radix) {
    if (radix == 10) return DecimalWidth(v);
    int n = 1;
    while (v >= Word(radix)) {
        v /= Word(radix);
        ++n;
    }
    return n;
}

// Scratch words on the stack for small values, on the heap beyond.
class Scratch {
public:
    // Stack words start uninitialised, so callers must write a word before they read it.
    explicit Scratch(std::size_t n) {
        if (n > StackWords) {
            heap_ = std::make_unique<Word[]>(n);
            data_ = heap_.get();
        }
    }
    Word* data() noexcept { return data_; }

private:
    static constexpr std::size_t StackWords = 16;
    Word stack_[StackWords];
    std::unique_ptr<Word[]> heap_;
    // Points into the object itself for small sizes, so a Scratch has to stay where it was
    // created.
    Word* data_ = stack_;
};

// The 32-bit two's complement words of a value, trimmed as the diagnostic forms show them: a
// non-negative value keeps its significant words; a negative one drops all-ones words from the top
// down to one word and then keeps one more as its sign word.
std::vector<std::uint32_t> TwosComplementWords(const Word* w, std::size_t n, bool negative) {
    // The extra word on top holds no magnitude bits, so after a negation it is all ones and shows
    // the sign.
    std::vector<std::uint32_t> words(2 * n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        words[2 * i] = std::uint32_t(w[i]);
        words[2 * i + 1] = std::uint32_t(w[i] >> 32);
    }
    if (!negative) {
        std::size_t used = words.size();
        while (used > 1 && words[used - 1] == 0)
            --used;
        words.resize(used);
        return words;
    }
    // Negation inverts every word and adds 1, with the carry running upwards from the lowest word.
    std::uint32_t carry = 1;
    for (auto& word : words) {
        std::uint64_t s = std::uint64_t(std::uint32_t(~word)) + carry;
        word = std::uint32_t(s);
        carry = std::uint32_t(s >> 32);
    }
    std::size_t used = words.size();
    while (used > 1 && words[used - 1] == 0xFFFFFFFFu)
        --used;
    // The loop has dropped at least the extra top word, so this brings back an all-ones word and
    // not a zero. For -255 the result is FFFFFF01 FFFFFFFF, lowest word first.
    words.resize(used + 1);
    return words;
}

std::string Hex32(std::uint32_t w, bool pad) {
    char buf[8];
    for (int i = 7; i >= 0; --i) {
        buf[i] = UpperHex[w & 0xF];
        w >>= 4;
    }
    // The scan stops at the last place, so zero still gives one digit.
    int start = 0;
    if (!pad)
        while (start < 7 && buf[start] == '0')
            ++start;
    return std::string(buf + start, buf + 8);
}

[[noreturn]] void ThrowOverflow(const char* typeName) {
    throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
}

} // namespace

// Owns the words of a value while an operation writes them: small results stay on the stack and
// end up inline, large ones are written straight into the heap block that the value will keep.
// Writes the words of a value while an operation computes them: straight into the inline words
// of the result when they will fit, otherwise into the heap block the value will keep. The
// caller returns the result it passed in by name, so the words are never copied again.
class BigInteger::Builder {
public:
    // out must be a fresh zero value: its storage is overwritten without a Release. Its size_
    // stays 0 until Finish, so if the operation throws midway, out has nothing to free and the
    // Builder alone frees the block.
    Builder(BigInteger& out, std::size_t capacity) : out_(out) {
        if (capacity > InlineWords) {
            block_ = NewBlock(capacity);
            data_ = block_->Data();
        } else {
            data_ = out.small_;
        }
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder() {
        // Still set only when the operation threw or when Finish copied a short result into the
        // inline words.
        if (block_) FreeBlock(block_);
    }

    Word* data() noexcept { return data_; }

    // Publishes the result. size may include zero words at the top, so operations can pass their
    // full capacity. A zero result drops the requested sign, which keeps a negative zero from
    // arising.
    void Finish(std::size_t size, bool negative) {
        size = WordOps::Normalized(data_, size);
        // Other methods choose between small_ and block_ by size_ alone, so a result that shrank
        // to inline size has to leave the heap block, however large the reserved capacity was.
        if (block_ && size <= InlineWords) {
            std::copy_n(data_, size, out_.small_);
        } else if (block_) {
            out_.block_ = block_;
            block_ = nullptr;
        }
        out_.size_ = std::uint32_t(size);
        out_.negative_ = negative && size != 0;
    }

    // One allocation holds the Block and the words behind it. A new block has to count one
    // reference, because Release frees it when the count before its decrement was 1.
    static Block* NewBlock(std::size_t words) {
        void* raw = ::operator new(sizeof(Block) + words * sizeof(Word));
        return new (raw) Block();
    }
    static void FreeBlock(Block* block) noexcept {
        block->~Block();
        ::operator delete(block);
    }

private:
    BigInteger& out_;
    Word* data_;
    Block* block_ = nullptr;
};

// Leaves size_ and block_ as they were, so the caller must overwrite them or be ending the
// object's life. The acquire-release order makes the other owners' use of the block finish before
// the last one frees it.
void BigInteger::Release() noexcept {
    if (size_ > InlineWords && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Builder::FreeBlock(block_);
}

// Copying small_ also has to carry the block_ pointer, so the two must share storage. A large
// value then costs one count increment instead of a copy of its words; relaxed order is enough
// because other already holds a reference.
BigInteger::BigInteger(const BigInteger& other) noexcept : size_(other.size_), negative_(other.negative_) {
    std::memcpy(static_cast<void*>(small_), other.small_, sizeof(small_));
    if (size_ > InlineWords) block_->refs.fetch_add(1, std::memory_order_relaxed);
}

BigInteger::BigInteger(BigInteger&& other) noexcept : size_(other.size_), negative_(other.negative_) {
    std::memcpy(static_cast<void*>(small_), other.small_, sizeof(small_));
    // The reference has moved over, so other becomes zero. If it kept its size, its destructor
    // would drop a reference it no longer owns.
    other.size_ = 0;
    other.negative_ = false;
}

BigInteger& BigInteger::operator=(const BigInteger& other) noexcept {
    if (this != &other) {
        if (other.size_ > InlineWords) other.block_->refs.fetch_add(1, std::memory_order_relaxed);
        Release();
        size_ = other.size_;
        negative_ = other.negative_;
        std::memcpy(static_cast<void*>(small_), other.small_, sizeof(small_));
    }
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    // Without this test a self-move would release the block and leave the value at zero.
    if (this != &other) {
        Release();
        size_ = other.size_;
        negative_ = other.negative_;
        std::memcpy(static_cast<void*>(small_), other.small_, sizeof(small_));
        other.size_ = 0;
        other.negative_ = false;
    }
    return *this;
}

BigInteger::~BigInteger() {
    Release();
}

// size_ is 0 before the body runs because the assignment calls Release, which would follow an
// unset block_ if size_ were large.
BigInteger::BigInteger(const char* digits) : size_(0), negative_(false) {
    if (digits == nullptr) throw ArgumentNullException("digits");
    *this = Construct(digits, 10);
}

BigInteger::BigInteger(std::string_view digits) : BigInteger(Construct(digits, 10)) {}

BigInteger::BigInteger(const std::string& digits) : BigInteger(Construct(digits, 10)) {}

// Reads the digits chunk by chunk from the left, each time multiplying the words so far by the
// chunk's power of the radix and adding the chunk. Surrounding white space and one leading '-' are
// accepted, a '+' is not. Blank text raises IndexOutOfRangeException, a bad digit
// ArgumentOutOfRangeException.
BigInteger BigInteger::Construct(std::string_view digits, int radix) {
    if (radix < 2 || radix > 36) throw ArgumentOutOfRangeException("radix");
    while (!digits.empty() && IsSpace(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back()))
        digits.remove_suffix(1);
    if (digits.empty()) throw IndexOutOfRangeException();
    bool negative = false;
    if (digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    const RadixChunk& chunk = Chunks[std::size_t(radix)];
    // Bits needed for the largest digit, 4 for radix 10. Rounding up per digit makes the capacity
    // below an upper bound: 21 decimal digits reserve 21 * 4 / 64 + 2 = 3 words.
    const int bitsPerDigit = 64 - __builtin_clzll(Word(radix - 1));
    BigInteger result;
    Builder builder(result, digits.size() * std::size_t(bitsPerDigit) / 64 + 2);
    Word* w = builder.data();
    std::size_t n = 0;
    std::size_t pos = 0;
    // The odd-sized chunk goes first so that the later ones are full: 21 decimal digits are read
    // as 2 and then 19.
    std::size_t len = digits.size() % std::size_t(chunk.digits);
    if (len == 0) len = std::size_t(chunk.digits);
    while (pos < digits.size()) {
        Word value = 0, scale = 1;
        for (std::size_t i = pos; i < pos + len; ++i) {
            unsigned d = DigitValues[static_cast<unsigned char>(digits[i])];
            if (d >= unsigned(radix)) throw ArgumentOutOfRangeException("digits");
            value = value * Word(radix) + d;
            scale *= Word(radix);
        }
        Word carry = value;
        for (std::size_t i = 0; i < n; ++i) {
            // The sum fits in 128 bits, as the product of two words plus one more word stays below
            // 2^128.
            DWord p = DWord(w[i]) * scale + carry;
            w[i] = Word(p);
            carry = Word(p >> 64);
        }
        // Adding a word only for a non-zero carry skips leading zero digits and keeps n exact.
        if (carry != 0) w[n++] = carry;
        pos += len;
        len = std::size_t(chunk.digits);
    }
    builder.Finish(n, negative);
    return result;
}

std::string BigInteger::ToString() const {
    return ToString(10);
}

std::string BigInteger::ToString(int radix) const {
    std::string text;
    ToString(text, radix);
    return text;
}

// Replaces text with the digits. Dividing repeatedly by the chunk base yields the chunks lowest
// first, which are then written from the end of the text backwards.
void BigInteger::ToString(std::string& text, int radix) const {
    if (radix < 2 || radix > 36) throw ArgumentOutOfRangeException("radix");
    if (size_ == 0) {
        text.assign(1, '0');
        return;
    }
    // Only radix 10 shows a sign; -255 in radix 16 gives ff.
    const bool sign = negative_ && radix == 10;
    const RadixChunk& chunk = Chunks[std::size_t(radix)];
    if (size_ == 1 && radix == 10) {
        Word v = small_[0];
        int width = DecimalWidth(v);
        // Filling with '-' puts the sign in place in advance: the digits overwrite everything
        // except the first character of a negative value.
        text.assign(std::size_t(width + sign), '-');
        WriteDecimal(text.data() + text.size(), v, width);
        return;
    }
    std::size_t n = size_;
    Scratch work(n);
    // The division works in place, so it needs a copy; the value's own words may be shared with
    // other values.
    std::copy_n(Words(), n, work.data());
    Scratch chunks(2 * n + 2);
    std::size_t count = 0;
    while (n > 0) {
        chunks.data()[count++] =
            WordOps::DivRem1Pre(work.data(), work.data(), n, chunk.normBase, chunk.inverse, chunk.shift);
        // One step is enough, since the divisor is below 2^64 and a quotient can lose at most one
        // word.
        if (work.data()[n - 1] == 0) --n;
    }
    // The last remainder is never zero, because the loop ran with a non-zero value, so the text
    // has no leading zeros.
    const Word top = chunks.data()[count - 1];
    const int topWidth = ChunkWidth(top, radix);
    text.assign(std::size_t(sign) + std::size_t(topWidth) + (count - 1) * std::size_t(chunk.digits), '-');
    char* end = text.data() + text.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        WriteChunk(end, chunks.data()[i], chunk.digits, radix);
        end -= chunk.digits;
    }
    WriteChunk(end, top, topWidth, radix);
}

// Only the highest word goes without padding: 255 gives FF, while -1 gives sixteen F because of
// its sign word.
std::string BigInteger::ToHexString() const {
    auto words = TwosComplementWords(Words(), size_, negative_);
    std::string text = Hex32(words.back(), false);
    for (std::size_t i = words.size() - 1; i-- > 0;)
        text += Hex32(words[i], true);
    return text;
}

// Lists the words lowest first, the reverse of ToHexString.
std::string BigInteger::GetDataAsString() const {
    auto words = TwosComplementWords(Words(), size_, negative_);
    std::string text = "DataUsed: " + std::to_string(words.size()) + " Data:";
    for (auto w : words)
        text += " " + Hex32(w, true);
    return text;
}

std::int64_t BigInteger::ToInt64(const BigInteger& value) {
    if (value.size_ > 1) ThrowOverflow("an Int64");
    // Reading small_[0] is valid here only because longer values, whose words may be in a block,
    // have already been turned away.
    Word m = value.size_ ? value.small_[0] : 0;
    if (value.negative_) {
        // A magnitude of exactly 2^63 passes, as it is the smallest Int64. The unsigned
        // subtraction below handles it without signed overflow.
        if (m > Word(1) << 63) ThrowOverflow("an Int64");
        return std::int64_t(Word(0) - m);
    }
    if (m > Word(std::numeric_limits<std::int64_t>::max())) ThrowOverflow("an Int64");
    return std::int64_t(m);
}

std::uint64_t BigInteger::ToUInt64(const BigInteger& value) {
    if (value.size_ > 1 || value.negative_) ThrowOverflow("a UInt64");
    return value.size_ ? value.small_[0] : 0;
}

namespace {
template <typename T> T Narrow(std::int64_t v, const char* name) {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) ThrowOverflow(name);
    return T(v);
}
template <typename T> T NarrowUnsigned(std::uint64_t v, const char* name) {
    if (v > std::numeric_limits<T>::max()) ThrowOverflow(name);
    return T(v);
}
} // namespace

std::int16_t BigInteger::ToInt16(const BigInteger& value) {
    // Checked here although ToInt64 would also throw, so that the message names this target type
    // and not Int64. The other narrow conversions do the same.
    if (value.size_ > 1) ThrowOverflow("an Int16");
    return Narrow<std::int16_t>(ToInt64(value), "an Int16");
}
std::uint16_t BigInteger::ToUInt16(const BigInteger& value) {
    if (value.size_ > 1 || value.negative_) ThrowOverflow("a UInt16");
    return NarrowUnsigned<std::uint16_t>(ToUInt64(value), "a UInt16");
}
std::int32_t BigInteger::ToInt32(const BigInteger& value) {
    if (value.size_ > 1) ThrowOverflow("an Int32");
    return Narrow<std::int32_t>(ToInt64(value), "an Int32");
}
std::uint32_t BigInteger::ToUInt32(const BigInteger& value) {
    if (value.size_ > 1 || value.negative_) ThrowOverflow("a UInt32");
    return NarrowUnsigned<std::uint32_t>(ToUInt64(value), "a UInt32");
}

BigInteger BigInteger::AddMagnitudes(const BigInteger& a, const BigInteger& b, bool negative) {
    const BigInteger& big = a.size_ >= b.size_ ? a : b;
    const BigInteger& small = a.size_ >= b.size_ ? b : a;
    const std::size_t n = big.size_, m = small.size_;
    BigInteger result;
    Builder builder(result, n + 1);
    Word* r = builder.data();
    // The word above the longer operand takes the final carry; when it is 0, Finish trims it.
    r[n] = WordOps::Add(r, big.Words(), n, small.Words(), m);
    builder.Finish(n + 1, negative);
    return result;
}

// |a| - |b| where |a| >= |b|.
BigInteger BigInteger::SubMagnitudes(const BigInteger& a, const BigInteger& b, bool negative) {
    const std::size_t n = a.size_;
    BigInteger result;
    Builder builder(result, n);
    WordOps::Sub(builder.data(), a.Words(), n, b.Words(), b.size_);
    builder.Finish(n, negative);
    return result;
}

// Adds b, or its negation when negateB is set, without building a negated copy first. Equal signs
// add magnitudes; otherwise the smaller is taken from the larger, whose sign wins. For 5 - 8, b
// counts as negative and has the larger magnitude, so the result is -(8 - 5) = -3.
BigInteger BigInteger::AddSigned(const BigInteger& a, const BigInteger& b, bool negateB) {
    const bool bNegative = b.negative_ != negateB && b.size_ != 0;
    if (b.size_ == 0) return a;
    if (a.size_ == 0) return negateB ? Negate(b) : b;
    if (a.negative_ == bNegative) return AddMagnitudes(a, b, a.negative_);
    const int c = WordOps::Compare(a.Words(), a.size_, b.Words(), b.size_);
    if (c == 0) return BigInteger();
    return c > 0 ? SubMagnitudes(a, b, a.negative_) : SubMagnitudes(b, a, bNegative);
}

BigInteger BigInteger::Add(const BigInteger& a, const BigInteger& b) {
    return AddSigned(a, b, false);
}

BigInteger BigInteger::Subtract(const BigInteger& a, const BigInteger& b) {
    return AddSigned(a, b, true);
}

BigInteger BigInteger::Multiply(const BigInteger& a, const BigInteger& b) {
    if (a.size_ == 0 || b.size_ == 0) return BigInteger();
    const BigInteger& big = a.size_ >= b.size_ ? a : b;
    const BigInteger& small = a.size_ >= b.size_ ? b : a;
    const std::size_t n = big.size_, m = small.size_;
    BigInteger result;
    // A product of n and m words never needs more than n + m.
    Builder builder(result, n + m);
    Word* r = builder.data();
    if (m == 1)
        r[n] = WordOps::Mul1(r, big.Words(), n, small.Words()[0]);
    else
        WordOps::Multiply(r, big.Words(), n, small.Words(), m);
    builder.Finish(n + m, a.negative_ != b.negative_);
    return result;
}

BigInteger BigInteger::Divide(const BigInteger& a, const BigInteger& b) {
    if (b.size_ == 0) throw DivideByZeroException();
    const std::size_t n = a.size_, m = b.size_;
    // Besides answering small dividends at once, this ensures n >= m, without which n - m + 1
    // would wrap around. The quotient is cut toward zero: -7 / 2 gives -3.
    if (WordOps::Compare(a.Words(), n, b.Words(), m) < 0) return BigInteger();
    BigInteger result;
    Builder builder(result, n - m + 1);
    if (m == 1)
        WordOps::DivRem1(builder.data(), a.Words(), n, b.Words()[0]);
    else
        WordOps::DivRem(builder.data(), nullptr, a.Words(), n, b.Words(), m);
    builder.Finish(n - m + 1, a.negative_ != b.negative_);
    return result;
}

BigInteger BigInteger::Modulus(const BigInteger& a, const BigInteger& b) {
    if (b.size_ == 0) throw DivideByZeroException();
    const std::size_t n = a.size_, m = b.size_;
    // The dividend is its own remainder here. In general the remainder takes the dividend's sign,
    // so -7 % 2 gives -1.
    if (WordOps::Compare(a.Words(), n, b.Words(), m) < 0) return a;
    BigInteger result;
    Builder builder(result, m);
    if (m == 1) {
        // The single-word division also writes a quotient of n words, which is discarded.
        Scratch quotient(n);
        builder.data()[0] = WordOps::DivRem1(quotient.data(), a.Words(), n, b.Words()[0]);
    } else {
        WordOps::DivRem(nullptr, builder.data(), a.Words(), n, b.Words(), m);
    }
    builder.Finish(m, a.negative_);
    return result;
}

// The sign lives in the object and not in the block, so the copy can change it while still sharing
// its words with a. Zero stays without a sign.
BigInteger BigInteger::Negate(const BigInteger& a) {
    BigInteger r = a;
    r.negative_ = !a.negative_ && a.size_ != 0;
    return r;
}

BigInteger BigInteger::Abs(const BigInteger& a) {
    BigInteger r = a;
    r.negative_ = false;
    return r;
}

BigInteger BigInteger::Increment(const BigInteger& a) {
    return Add(a, BigInteger(1));
}

BigInteger BigInteger::Decrement(const BigInteger& a) {
    return Subtract(a, BigInteger(1));
}

// Squares base once per exponent bit, from the lowest up, and multiplies it into result where the
// bit is set. For 3^5, bits 101, result becomes 3, base goes to 9 and 81, and result ends as 243.
// Exponent 0 has no words and gives 1, even for base 0.
BigInteger BigInteger::Pow(const BigInteger& b, const BigInteger& power) {
    if (power.negative_)
        throw ArgumentOutOfRangeException("power", "Currently negative exponents are not supported");
    BigInteger result(1);
    BigInteger base = b;
    const Word* bits = power.Words();
    const std::size_t n = power.size_;
    for (std::size_t i = 0; i < n; ++i) {
        Word word = bits[i];
        for (int bit = 0; bit < WordOps::WordBits; ++bit) {
            if (word & 1) result = Multiply(result, base);
            word >>= 1;
            // Leaves right after the highest set bit, which saves a last squaring that would be
            // the largest and go unused. In lower words zero bits must still be squared through.
            if (word == 0 && i + 1 == n) return result;
            base = Multiply(base, base);
        }
    }
    return result;
}

// Treats both operands as two's complement numbers with endless sign bits, applies op word by word
// and converts back. The extra word guarantees a place for the sign. For -4 & 6, ...11100 and
// ...00110 give 100, which is 4.
template <typename Op> BigInteger BigInteger::Bitwise(const BigInteger& a, const BigInteger& b, Op op) {
    const std::size_t n = std::max(a.size_, b.size_) + 1;
    Scratch ta(n), tb(n);
    auto load = [n](const BigInteger& x, Word* t) {
        std::copy_n(x.Words(), x.size_, t);
        std::fill(t + x.size_, t + n, Word(0));
        if (x.negative_) {
            Word carry = 1;
            for (std::size_t i = 0; i < n; ++i) {
                Word s = ~t[i] + carry;
                // The carry goes on only while it is still set and the word wrapped to 0. Testing
                // s alone would start a false carry at a word whose inverse is 0.
                carry = carry && s == 0;
                t[i] = s;
            }
        }
    };
    load(a, ta.data());
    load(b, tb.data());
    BigInteger result;
    Builder builder(result, n);
    Word* r = builder.data();
    for (std::size_t i = 0; i < n; ++i)
        r[i] = op(ta.data()[i], tb.data()[i]);
    // The top bit is the sign of the result; a negative one is negated back to a magnitude, as
    // Finish expects.
    const bool negative = (r[n - 1] >> 63) != 0;
    if (negative) {
        Word carry = 1;
        for (std::size_t i = 0; i < n; ++i) {
            Word s = ~r[i] + carry;
            carry = carry && s == 0;
            r[i] = s;
        }
    }
    builder.Finish(n, negative);
    return result;
}

BigInteger BigInteger::BitwiseAnd(const BigInteger& a, const BigInteger& b) {
    return Bitwise(a, b, [](Word x, Word y) { return x & y; });
}

BigInteger BigInteger::BitwiseOr(const BigInteger& a, const BigInteger& b) {
    return Bitwise(a, b, [](Word x, Word y) { return x | y; });
}

BigInteger BigInteger::Xor(const BigInteger& a, const BigInteger& b) {
    return Bitwise(a, b, [](Word x, Word y) { return x ^ y; });
}

// Uses ~a = -(a + 1), so 5 gives -6 and -1 gives 0.
BigInteger BigInteger::OnesComplement(const BigInteger& a) {
    return Negate(Increment(a));
}

// Multiplies the magnitude by 2^shift and keeps the sign. A negative count shifts the other way;
// the smallest int has no positive counterpart, so the largest int stands in for it.
BigInteger BigInteger::LeftShift(const BigInteger& a, int shift) {
    if (shift < 0)
        return RightShift(a, shift == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                      : -shift);
    if (a.size_ == 0 || shift == 0) return a;
    const std::size_t words = std::size_t(shift) / 64;
    const int bits = shift % 64;
    const std::size_t n = a.size_;
    BigInteger result;
    Builder builder(result, n + words + 1);
    Word* r = builder.data();
    std::fill(r, r + words, Word(0));
    // Whole-word shifts are plain copies, so ShiftLeft receives counts from 1 to 63 only.
    if (bits == 0) {
        std::copy_n(a.Words(), n, r + words);
        r[n + words] = 0;
    } else {
        r[n + words] = WordOps::ShiftLeft(r + words, a.Words(), n, bits);
    }
    builder.Finish(n + words + 1, a.negative_);
    return result;
}

BigInteger BigInteger::RightShift(const BigInteger& a, int shift) {
    if (shift < 0)
        return LeftShift(a,
                         shift == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -shift);
    if (a.size_ == 0 || shift == 0) return a;
    // Negative values round down and not toward zero: -5 >> 1 goes through 5, 4, 2 and 3 to -3. A
    // shift past all the bits ends at -1.
    if (a.negative_) {
        // floor(-m / 2^s) == -(((m - 1) >> s) + 1)
        return Negate(Increment(RightShift(Decrement(Negate(a)), shift)));
    }
    const std::size_t words = std::size_t(shift) / 64;
    const int bits = shift % 64;
    const std::size_t n = a.size_;
    // All bits are shifted out. The test also keeps n - words from wrapping below zero.
    if (words >= n) return BigInteger();
    BigInteger result;
    Builder builder(result, n - words);
    Word* r = builder.data();
    if (bits == 0)
        std::copy_n(a.Words() + words, n - words, r);
    else
        WordOps::ShiftRight(r, a.Words() + words, n - words, bits);
    builder.Finish(n - words, false);
    return result;
}

// Folds each word to 32 bits and mixes it in. Equal values hash alike whether inline or on the
// heap, because sizes are trimmed and zero has no sign.
std::int32_t BigInteger::GetHashCode() const noexcept {
    std::uint32_t h = negative_ ? 0x9E3779B9u : 0u;
    const Word* w = Words();
    for (std::size_t i = 0; i < size_; ++i)
        h = h * 31u + std::uint32_t(w[i] ^ (w[i] >> 32));
    return std::int32_t(h);
}

std::ostream& operator<<(std::ostream& out, const BigInteger& value) {
    return out << value.ToString();
}

} // namespace Quillon
