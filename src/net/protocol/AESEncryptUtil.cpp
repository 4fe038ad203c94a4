#include "net/protocol/AESEncryptUtil.h"

#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoReadException.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace ProjectApp::Protocol {

namespace {
constexpr std::size_t kBlock = 16;

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One context per thread, re-initialised per call: creating a context costs more than the
// cipher work on a typical message.
EVP_CIPHER_CTX* ThreadContext() {
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("AES: cannot create a cipher context");
    return ctx.get();
}

const EVP_CIPHER* Cipher() {
    static const EVP_CIPHER* cipher = EVP_aes_128_cbc();
    return cipher;
}

void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != kBlock || iv.size() != kBlock)
        throw std::invalid_argument("AES: key and IV must be 16 bytes each");
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Runs the cipher over whole blocks with padding off; `in` is a multiple of 16 bytes.
std::string Run(bool encrypt, const unsigned char* in, std::size_t size, std::string_view key,
                std::string_view iv) {
    EVP_CIPHER_CTX* ctx = ThreadContext();
    if (EVP_CipherInit_ex(ctx, Cipher(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, 0) != 1)
        throw std::runtime_error("AES: cipher initialisation failed");
    std::string out(size, '\0');
    int len = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx, o, &len, in, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx, o + len, &tail) != 1)
        throw std::runtime_error("AES: cipher failed");
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}
} // namespace

std::string AESEncryptUtil::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    const std::size_t padded = (plain.size() + kBlock - 1) / kBlock * kBlock;
    if (padded == plain.size()) return Run(true, Bytes(plain), plain.size(), key, iv);
    std::string buf(plain);
    buf.resize(padded, '\0');
    return Run(true, Bytes(buf), buf.size(), key, iv);
}

std::string AESEncryptUtil::Decrypt(std::span<const std::uint8_t> cipher, std::string_view key,
                                    std::string_view iv) {
    CheckKey(key, iv);
    if (cipher.size() % kBlock != 0)
        throw ProtoReadException("ciphertext length " + std::to_string(cipher.size()) +
                                 " is not a multiple of 16");
    std::string plain = Run(false, cipher.data(), cipher.size(), key, iv);
    const auto nul = plain.find('\0');
    if (nul != std::string::npos && nul > 0) plain.resize(nul);
    return plain;
}

std::string AESEncryptUtil::Encrypt(std::string_view plain) {
    return Encrypt(plain, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

std::string AESEncryptUtil::Decrypt(std::span<const std::uint8_t> cipher) {
    return Decrypt(cipher, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

std::string AESEncryptUtil::Decrypt(std::string_view cipher) {
    return Decrypt(std::span(reinterpret_cast<const std::uint8_t*>(cipher.data()), cipher.size()));
}

std::string AESEncryptUtil::EncryptToBase64(std::string_view plain) {
    return Base64EncodeUtil::Encode(Encrypt(plain));
}

std::string AESEncryptUtil::DecryptFromBase64(std::string_view base64) {
    return Decrypt(Base64EncodeUtil::Decode(base64));
}

} // namespace ProjectApp::Protocol
