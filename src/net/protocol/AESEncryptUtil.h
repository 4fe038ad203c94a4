#pragma once
// AES-128-CBC with zero padding, as the transport and the configuration documents use it: the
// plaintext is padded with 0x00 up to a multiple of 16 (nothing when it already is one), and a
// decrypted text is cut before its first NUL when that NUL is not the first character.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ProjectApp::Protocol {

class AESEncryptUtil {
public:
    // With the key and IV of EncryptConst.
    static std::string Encrypt(std::string_view plain);
    // The same into caller buffers, for the transport's hot path: `out` takes CipherSize(size)
    // bytes; `plain` keeps its capacity from call to call.
    static std::size_t CipherSize(std::size_t plainSize);
    static void EncryptTo(std::string_view plain, std::uint8_t* out);
    static void DecryptTo(std::span<const std::uint8_t> cipher, std::string& plain);
    static std::string Decrypt(std::span<const std::uint8_t> cipher);
    static std::string Decrypt(std::string_view cipher);

    // With an explicit 16-byte key and IV.
    static std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
    static std::string Decrypt(std::span<const std::uint8_t> cipher, std::string_view key,
                               std::string_view iv);

    // Base64 of the ciphertext and back: the form of the configuration documents.
    static std::string EncryptToBase64(std::string_view plain);
    static std::string DecryptFromBase64(std::string_view base64);
};

} // namespace ProjectApp::Protocol
