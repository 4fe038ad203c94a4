#pragma once
// Text forms the channel shares with the native side: flags read and written as the platform's
// boolean texts ("True"/"False" out; "true" in any case, surrounded by blanks, in).
#include <string>
#include <string_view>

namespace ProjectApp::ChannelText {

std::string FromBool(bool value);
// Throws Quillon::FormatException when the text is not a boolean.
bool ParseBool(std::string_view text);
// A double in its shortest round-trip form, as log lines show numbers.
std::string FromDouble(double value);

} // namespace ProjectApp::ChannelText
