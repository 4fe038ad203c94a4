#pragma once
// zlib streams (RFC 1950) carried as Base64 text, as the inline game settings of the login answer.
#include <cstddef>
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class ZlibHelper {
public:
    // Base64-decodes, inflates and returns the text. A stream that is corrupt, truncated,
    // followed by stray bytes or inflating to more than `maxBytes` throws ProtoReadException
    // (a small stream can claim gigabytes; nothing beyond the limit is ever held).
    static constexpr std::size_t DefaultMaxBytes = std::size_t(64) << 20;
    static std::string DecompressString(std::string_view base64, std::size_t maxBytes = DefaultMaxBytes);
    // The server's side: deflates the text and returns it as Base64.
    static std::string CompressString(std::string_view text);
};

} // namespace ProjectApp::Protocol
