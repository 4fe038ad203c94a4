#pragma once
// The AES key and initialisation vector shared with the server. They come from the deployment
// settings at start-up (never from code) and must never reach a log line.
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class EncryptConst {
public:
    // Both must be 16 ASCII characters (AES-128); anything else is refused before it can be used.
    static void Set(std::string_view aesKey, std::string_view aesIVector);
    static bool IsSet() noexcept;
    // Throws std::logic_error when the values were never set.
    static const std::string& AES_Key();
    static const std::string& AES_IVector();

private:
    static std::string key_;
    static std::string iv_;
};

} // namespace ProjectApp::Protocol
