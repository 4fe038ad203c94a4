/*
 * Converts flags and numbers to and from text for the channel layer; parsing is strict, so a text
 * that is not a boolean throws instead of reading as false.
 */
#include "channel/ChannelText.h"

#include "framework/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace ProjectApp::ChannelText {

std::string FromBool(bool value) {
    return value ? "True" : "False";
}

bool ParseBool(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Made after the trimming because it captures a copy of the view. The word passed in must be
    // lower case, since only the text's side is lowered.
    const auto equalsNoCase = [text](std::string_view word) {
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    // Empty or all-blank text ends here too, as does "1"; the message quotes the text after
    // trimming.
    throw Quillon::FormatException("String '" + std::string(text) +
                                   "' was not recognized as a valid Boolean.");
}

std::string FromDouble(double value) {
    return fmt::format("{}", value);
}

} // namespace ProjectApp::ChannelText
