#pragma once
// Helpers over BigInteger amounts: the short coloured text, clamping and the progress fraction.
#include "numbers/BigInteger.h"

#include <string>

namespace Quillon {

class BigIntExtension {
public:
    // The first `remain` characters of the decimal text, then a colour-tagged "e" and the count
    // of dropped characters; the plain text when it is no longer than `remain`.
    static std::string ToEString(const BigInteger& value, int remain);
    // The same into a caller's string (replaced), reusing its capacity, for texts redrawn often.
    static void ToEString(const BigInteger& value, int remain, std::string& out);

    // Returns the very argument it chose, not a copy. Bind the result to a value (or use it within
    // the full expression) when an argument is a temporary.
    static const BigInteger& Clamp(const BigInteger& value, const BigInteger& min, const BigInteger& max);

    // value / total within [0, 1]. Totals beyond 64 bits are resolved in steps of 1/300 without a
    // big division per frame; a search that finds no step logs an error and reports a full bar.
    static float NearestPercent(const BigInteger& value, const BigInteger& total);
};

} // namespace Quillon
