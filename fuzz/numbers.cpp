// Big-number and decimal text: two operands separated by the first newline. Integers that parse
// keep their value through text in every radix and through the inverse operations; decimal text
// is taken as given (it is not validated) and must never break the arithmetic.
#include "FuzzSupport.h"

#include "numbers/BigDecimal.h"
#include "numbers/BigInteger.h"

#include <exception>
#include <optional>

using Quillon::BigDecimal;
using Quillon::BigInteger;

namespace {

std::optional<BigInteger> Parse(std::string_view text, int radix) {
    try {
        return BigInteger::Construct(text, radix);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void CheckIntegers(const BigInteger& a, const BigInteger& b) {
    if (BigInteger(a.ToString()) != a) PinvaleFuzz::Fail("decimal text round trip");
    for (int radix : {2, 16, 36}) {
        const std::optional<BigInteger> back = Parse(a.ToString(radix), radix);
        if (!back || *back != BigInteger::Abs(a)) PinvaleFuzz::Fail("radix text round trip");
    }
    if (a + b - b != a) PinvaleFuzz::Fail("a + b - b");
    if (b != 0) {
        const BigInteger q = a / b, r = a % b;
        if (q * b + r != a) PinvaleFuzz::Fail("a / b * b + a % b");
        if (BigInteger::Abs(r) >= BigInteger::Abs(b)) PinvaleFuzz::Fail("remainder as large as the divisor");
    }
}

void Decimals(const BigDecimal& a, const BigDecimal& b) {
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    guarded([&] { (void)(a + b); });
    guarded([&] { (void)(a - b); });
    guarded([&] { (void)(a * b); });
    guarded([&] { (void)BigDecimal::Divide(a, b, 12); });
    guarded([&] { (void)(a % b); });
    guarded([&] { (void)a.CompareTo(b, 12); });
    guarded([&] { (void)a.round(3); });
    guarded([&] { (void)a.getIntPart(); });
    guarded([&] { (void)a.getDecPart(); });
    guarded([&] { (void)a.toLong(); });
    guarded([&] { (void)a.toULong(); });
    guarded([&] { (void)a.toDouble(); });
    guarded([&] { (void)a.toFloat(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0; // quadratic arithmetic; long texts add nothing but time
    const std::string_view text = PinvaleFuzz::Text(data, size);
    const std::size_t cut = text.find('\n');
    const std::string_view left = text.substr(0, cut);
    const std::string_view right = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);

    const std::optional<BigInteger> a = Parse(left, 10), b = Parse(right, 10);
    if (a) CheckIntegers(*a, b.value_or(BigInteger(7)));
    for (int radix : {2, 16, 36})
        if (const auto other = Parse(left, radix)) CheckIntegers(*other, a.value_or(BigInteger(-3)));
    Decimals(BigDecimal(std::string(left)), BigDecimal(std::string(right)));
    return 0;
}
