#include "framework/config/ConfigDocumentCodec.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace Quillon {
namespace {

constexpr std::size_t kBlock = 16;

void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != kBlock || iv.size() != kBlock)
        throw ConfigDocumentError("AES key and IV must be 16 bytes each");
}

std::string Crypt(std::string_view in, std::string_view key, std::string_view iv, bool encrypt) {
    CheckKey(key, iv);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw ConfigDocumentError("AES initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::string out(in.size() + kBlock, '\0');
    int n = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1)
        throw ConfigDocumentError("AES operation failed");
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

std::string ToBase64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw ConfigDocumentError("not Base64 text: length is not a multiple of 4");
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=' && i + 2 >= text.size()) {
            ++pad;
        } else if (!IsBase64Char(c) || pad != 0) {
            throw ConfigDocumentError("not Base64 text: bad character at offset " + std::to_string(i));
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) throw ConfigDocumentError("not Base64 text");
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

} // namespace

std::string ConfigDocumentCodec::Encode(std::string_view plainText, std::string_view key,
                                        std::string_view iv) {
    std::string padded(plainText);
    padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return ToBase64(Crypt(padded, key, iv, true));
}

std::string ConfigDocumentCodec::Decode(std::string_view documentText, std::string_view key,
                                        std::string_view iv) {
    std::string cipher = FromBase64(Trim(documentText));
    if (cipher.size() % kBlock != 0)
        throw ConfigDocumentError("damaged document: ciphertext is not a whole number of AES blocks");
    std::string plain = Crypt(cipher, key, iv, false);
    if (auto nul = plain.find('\0'); nul != std::string::npos) plain.resize(nul);
    return plain;
}

} // namespace Quillon
