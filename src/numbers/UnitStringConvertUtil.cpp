/*
 * Shortens decimal text purely by cutting characters, so the length of the number is not limited
 * by any numeric type.
 */
#include "numbers/UnitStringConvertUtil.h"

#include "numbers/NumberText.h"
#include "numbers/UnitConvertUtil.h"

#include <algorithm>

namespace Quillon {

namespace {
std::string_view IntegerPart(std::string_view text) {
    // Without a point, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('.'));
}
} // namespace

std::string UnitStringConvertUtil::ConvertUnit(std::string_view text) {
    text = IntegerPart(text);
    const std::size_t length = text.size();
    // Leaves four to six characters: length 9 gives k = 1 and keeps six, length 10 gives k = 2 and
    // keeps four.
    std::size_t k = length > 6 ? (length - 1) / 3 - 1 : 0;
    // Clamped before the cut, so a number beyond the last suffix keeps more leading digits instead
    // of losing magnitude.
    k = std::min<std::size_t>(k, UnitConvertUtil::UnitSuffixs.size() - 1);
    return NumberText::Grouped(text.substr(0, length - 3 * k)) + std::string(UnitConvertUtil::UnitSuffixs[k]);
}

std::string UnitStringConvertUtil::ConvertIntUnit(std::string_view text) {
    text = IntegerPart(text);
    if (text.size() < 4) return std::string(text);
    return ConvertUnit(text);
}

std::string UnitStringConvertUtil::ConvertFloatUnit(std::string_view text) {
    text = IntegerPart(text);
    if (text.size() < 4) return std::string(text) + ".00";
    return ConvertUnit(text);
}

} // namespace Quillon
