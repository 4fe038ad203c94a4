#pragma once
// zlib streams (RFC 1950) carried as Base64 text, as the inline game settings of the login answer.
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class ZlibHelper {
public:
    // Base64-decodes, inflates and returns the text. A stream that is corrupt, truncated or
    // followed by stray bytes throws ProtoReadException.
    static std::string DecompressString(std::string_view base64);
    // The server's side: deflates the text and returns it as Base64.
    static std::string CompressString(std::string_view text);
};

} // namespace ProjectApp::Protocol
