#pragma once
// Standard Base64 (RFC 4648, alphabet with + and /, = padding).
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class Base64EncodeUtil {
public:
    static std::string Encode(std::string_view bytes);
    // Whitespace is skipped; any other character outside the alphabet, or a length that does not
    // end on a whole group, throws ProtoReadException.
    static std::string Decode(std::string_view text);
};

} // namespace ProjectApp::Protocol
