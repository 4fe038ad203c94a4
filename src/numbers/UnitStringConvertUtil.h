#pragma once
// Short texts with a thousands suffix for numbers held as decimal text (amounts beyond 64 bits).
// The fraction is dropped and the digits are cut, not rounded.
#include <string>
#include <string_view>

namespace Quillon {

class UnitStringConvertUtil {
public:
    // "1234567" -> "1,234K", "1234567890" -> "1,234M".
    static std::string ConvertUnit(std::string_view text);
    // Texts under 4 characters as they are.
    static std::string ConvertIntUnit(std::string_view text);
    // Texts under 4 characters with ".00" appended ("12.5" -> "12.00").
    static std::string ConvertFloatUnit(std::string_view text);
};

} // namespace Quillon
