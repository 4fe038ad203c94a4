#pragma once
// The packaged and downloaded configuration document: Base64 text of the AES-128-CBC ciphertext
// (zero padding) of the tables' UTF-8 JSON text. One codec serves the client's loader and the
// pinvale-config tool, so both read and write exactly the same bytes.
#include "framework/Exceptions.h"

#include <string>
#include <string_view>

namespace Quillon {

class ConfigDocumentError : public Exception {
public:
    using Exception::Exception;
};

class ConfigDocumentCodec {
public:
    static std::string Encode(std::string_view plainText, std::string_view key, std::string_view iv);
    // The plain text, cut at the first NUL. Text that is not Base64 or whose bytes are not whole
    // cipher blocks raises ConfigDocumentError; a wrong key yields bytes that only the JSON reader
    // can reject.
    static std::string Decode(std::string_view documentText, std::string_view key, std::string_view iv);
};

} // namespace Quillon
