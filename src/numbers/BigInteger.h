#pragma once
// Signed arbitrary-precision integer for every amount of money in the game.
//
// How to hold one: a BigInteger is itself the cheap shared handle. Values are immutable; every
// operation returns a new value. Magnitudes of up to InlineWords 64-bit words (2^512) live inside
// the object and never touch the heap, so sums and products of amounts up to 2^256 never
// allocate; longer ones live in a reference-counted, never-modified heap block that all copies
// share, so copying any BigInteger costs at most a 72-byte copy or one atomic increment. Store it
// by value, pass it by const reference. Assignment rebinds a variable to another value; it never
// changes a value someone else holds (`coins += reward` rebinds coins).
//
// Internally the value is sign and magnitude; the text forms, the two's complement bitwise
// operators and the truncating division behave as a two's complement number would.
#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Quillon {

class BigInteger {
public:
    using Word = std::uint64_t;
    static constexpr std::size_t InlineWords = 8;

    BigInteger() noexcept : size_(0), negative_(false) {}

    template <std::integral T>
    requires(!std::same_as<T, bool>) BigInteger(T value)
    noexcept : size_(0), negative_(false) {
        Word magnitude;
        if constexpr (std::is_signed_v<T>) {
            negative_ = value < 0;
            magnitude = negative_ ? Word(0) - Word(value) : Word(value);
        } else {
            magnitude = Word(value);
        }
        small_[0] = magnitude;
        size_ = magnitude != 0;
        negative_ = negative_ && size_ != 0;
    }

    // Decimal text; see Construct. A null pointer raises ArgumentNullException("digits").
    BigInteger(const char* digits);
    BigInteger(std::string_view digits);
    BigInteger(const std::string& digits);

    BigInteger(const BigInteger& other) noexcept;
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other) noexcept;
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger();

    // Parses text in radix 2..36: surrounding white space is ignored, a leading '-' negates, digits
    // are 0-9 then A-Z in either case. A character that is no digit of the radix raises
    // ArgumentOutOfRangeException("digits"); an empty text raises IndexOutOfRangeException.
    static BigInteger Construct(std::string_view digits, int radix);

    // Decimal text: optional '-', digits without leading zeros. Other radices print the digits
    // of the absolute value in lower case, without sign.
    std::string ToString() const;
    std::string ToString(int radix) const;
    // The same into a caller's string (replaced), reusing its capacity: no allocation once it is
    // long enough.
    void ToString(std::string& out, int radix = 10) const;
    explicit operator std::string() const { return ToString(); }
    // Upper-case hex of the two's complement 32-bit words: top word unpadded, the rest 8 digits.
    std::string ToHexString() const;
    // Diagnostic listing of the two's complement 32-bit words, least significant first.
    std::string GetDataAsString() const;

    // Range-checked conversions; a value outside the target raises OverflowException.
    static std::int16_t ToInt16(const BigInteger& value);
    static std::uint16_t ToUInt16(const BigInteger& value);
    static std::int32_t ToInt32(const BigInteger& value);
    static std::uint32_t ToUInt32(const BigInteger& value);
    static std::int64_t ToInt64(const BigInteger& value);
    static std::uint64_t ToUInt64(const BigInteger& value);

    bool IsNegative() const noexcept { return negative_; }
    bool IsZero() const noexcept { return size_ == 0; }

    static BigInteger Add(const BigInteger& a, const BigInteger& b);
    static BigInteger Subtract(const BigInteger& a, const BigInteger& b);
    static BigInteger Multiply(const BigInteger& a, const BigInteger& b);
    // Truncates toward zero (-7 / 2 == -3); a zero divisor raises DivideByZeroException.
    static BigInteger Divide(const BigInteger& a, const BigInteger& b);
    // Remainder of Divide: takes the sign of the dividend.
    static BigInteger Modulus(const BigInteger& a, const BigInteger& b);
    static BigInteger Negate(const BigInteger& a);
    static BigInteger Abs(const BigInteger& a);
    static BigInteger Increment(const BigInteger& a);
    static BigInteger Decrement(const BigInteger& a);
    // Raises ArgumentOutOfRangeException("power") for a negative power.
    static BigInteger Pow(const BigInteger& b, const BigInteger& power);
    BigInteger Pow(const BigInteger& power) const { return Pow(*this, power); }

    static BigInteger BitwiseAnd(const BigInteger& a, const BigInteger& b);
    static BigInteger BitwiseOr(const BigInteger& a, const BigInteger& b);
    static BigInteger Xor(const BigInteger& a, const BigInteger& b);
    static BigInteger OnesComplement(const BigInteger& a);
    // Shifts by a bit count; a negative count shifts the other way. Right shifts are arithmetic
    // (they round toward negative infinity), as on two's complement words.
    static BigInteger LeftShift(const BigInteger& a, int shift);
    static BigInteger RightShift(const BigInteger& a, int shift);

    static int Compare(const BigInteger& a, const BigInteger& b) noexcept {
        if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
        int c = 0;
        if (a.size_ != b.size_) {
            c = a.size_ < b.size_ ? -1 : 1;
        } else {
            const Word* x = a.Words();
            const Word* y = b.Words();
            for (std::size_t i = a.size_; i-- > 0;) {
                if (x[i] != y[i]) {
                    c = x[i] < y[i] ? -1 : 1;
                    break;
                }
            }
        }
        return a.negative_ ? -c : c;
    }
    int CompareTo(const BigInteger& other) const noexcept { return Compare(*this, other); }
    bool Equals(const BigInteger& other) const noexcept {
        if (size_ != other.size_ || negative_ != other.negative_) return false;
        const Word* x = Words();
        const Word* y = other.Words();
        for (std::size_t i = 0; i < size_; ++i)
            if (x[i] != y[i]) return false;
        return true;
    }
    std::int32_t GetHashCode() const noexcept;

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) { return Add(a, b); }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) { return Subtract(a, b); }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) { return Multiply(a, b); }
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b) { return Divide(a, b); }
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b) { return Modulus(a, b); }
    friend BigInteger operator&(const BigInteger& a, const BigInteger& b) { return BitwiseAnd(a, b); }
    friend BigInteger operator|(const BigInteger& a, const BigInteger& b) { return BitwiseOr(a, b); }
    friend BigInteger operator^(const BigInteger& a, const BigInteger& b) { return Xor(a, b); }
    friend BigInteger operator<<(const BigInteger& a, int shift) { return LeftShift(a, shift); }
    friend BigInteger operator>>(const BigInteger& a, int shift) { return RightShift(a, shift); }
    BigInteger operator-() const { return Negate(*this); }
    BigInteger operator~() const { return OnesComplement(*this); }

    BigInteger& operator+=(const BigInteger& b) { return *this = Add(*this, b); }
    BigInteger& operator-=(const BigInteger& b) { return *this = Subtract(*this, b); }
    BigInteger& operator*=(const BigInteger& b) { return *this = Multiply(*this, b); }
    BigInteger& operator/=(const BigInteger& b) { return *this = Divide(*this, b); }
    BigInteger& operator%=(const BigInteger& b) { return *this = Modulus(*this, b); }
    BigInteger& operator++() { return *this = Increment(*this); }
    BigInteger& operator--() { return *this = Decrement(*this); }
    BigInteger operator++(int) {
        BigInteger old = *this;
        *this = Increment(*this);
        return old;
    }
    BigInteger operator--(int) {
        BigInteger old = *this;
        *this = Decrement(*this);
        return old;
    }

    friend bool operator==(const BigInteger& a, const BigInteger& b) noexcept { return a.Equals(b); }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) noexcept {
        return Compare(a, b) <=> 0;
    }

    friend std::ostream& operator<<(std::ostream& out, const BigInteger& value);

private:
    // Heap words follow this header in one allocation.
    struct alignas(8) Block {
        std::atomic<std::uint32_t> refs{1};
        Word* Data() noexcept { return reinterpret_cast<Word*>(this + 1); }
    };
    class Builder;

    const Word* Words() const noexcept { return size_ <= InlineWords ? small_ : block_->Data(); }
    void Release() noexcept;
    static BigInteger AddMagnitudes(const BigInteger& a, const BigInteger& b, bool negative);
    static BigInteger SubMagnitudes(const BigInteger& a, const BigInteger& b, bool negative);
    static BigInteger AddSigned(const BigInteger& a, const BigInteger& b, bool negateB);
    template <typename Op> static BigInteger Bitwise(const BigInteger& a, const BigInteger& b, Op op);

    std::uint32_t size_; // words in use; 0 for zero
    bool negative_;      // never set for zero
    union {
        Word small_[InlineWords]; // when size_ <= InlineWords
        Block* block_;            // otherwise
    };
};

} // namespace Quillon
