/*
 * Encrypts and decrypts with AES-128-CBC through OpenSSL. The public overloads lead to
 * EncryptBlocks or DecryptBlocks, which check the key and IV lengths, fetch this thread's context
 * for the direction and feed it whole blocks. Because OpenSSL's padding is off and the input is
 * block-aligned, no finalising call is needed. Overloads without a key take it from EncryptConst,
 * and the Base64 pair wraps those.
 */
#include "net/protocol/AESEncryptUtil.h"

#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoReadException.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace ProjectApp::Protocol {

namespace {
// AES-128 uses 16 bytes for the block, the key and the IV alike, so this one constant checks and
// sizes all three.
constexpr std::size_t kBlock = 16;

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER* Cipher() {
    static const EVP_CIPHER* cipher = EVP_aes_128_cbc();
    return cipher;
}

// OpenSSL receives bare pointers without lengths, so a shorter key or IV would be read past its
// end.
void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != kBlock || iv.size() != kBlock)
        throw std::invalid_argument("AES: key and IV must be 16 bytes each");
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A context per thread and direction, keyed once: creating a context, or keying one (with the
// cipher look-up behind it), costs more than the cipher work on a typical message, so a call
// with the key in force only resets the IV.
EVP_CIPHER_CTX* KeyedContext(bool encrypt, std::string_view key, std::string_view iv) {
    struct Keyed {
        std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx{EVP_CIPHER_CTX_new()};
        unsigned char key[kBlock] = {};
        bool keyed = false;
    };
    // One slot per direction, so alternating encryption and decryption under one key does not
    // rekey. The returned context stays owned by the thread, and the next call in that direction
    // resets it.
    thread_local Keyed contexts[2];
    Keyed& k = contexts[encrypt ? 1 : 0];
    if (!k.ctx) throw std::runtime_error("AES: cannot create a cipher context");
    const bool sameKey = k.keyed && std::memcmp(k.key, key.data(), kBlock) == 0;
    if (sameKey) {
        // The null cipher and key and the -1 keep what is set; only the IV changes, which restarts
        // the chaining for a new message.
        if (EVP_CipherInit_ex(k.ctx.get(), nullptr, nullptr, nullptr, Bytes(iv), -1) != 1)
            throw std::runtime_error("AES: cipher initialisation failed");
        return k.ctx.get();
    }
    // Cleared first, so if the set-up below throws, the next call keys the context afresh instead
    // of trusting the old key copy.
    k.keyed = false;
    if (EVP_CipherInit_ex(k.ctx.get(), Cipher(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(k.ctx.get(), 0) != 1)
        throw std::runtime_error("AES: cipher initialisation failed");
    std::memcpy(k.key, key.data(), kBlock);
    k.keyed = true;
    return k.ctx.get();
}

// With padding off and a size that is a multiple of 16, output is as long as input; a different
// length counts as failure. Empty input makes no OpenSSL call.
void Update(EVP_CIPHER_CTX* ctx, unsigned char* out, const unsigned char* in, std::size_t size) {
    int len = 0;
    if (size > 0 && (EVP_CipherUpdate(ctx, out, &len, in, static_cast<int>(size)) != 1 ||
                     static_cast<std::size_t>(len) != size))
        throw std::runtime_error("AES: cipher failed");
}

// Zero padding: the whole blocks straight from `plain`, the last partial one from a padded copy.
void EncryptBlocks(std::string_view plain, unsigned char* out, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    EVP_CIPHER_CTX* ctx = KeyedContext(true, key, iv);
    // For 20 bytes, whole is 16: one block goes straight through, and the other 4 bytes plus 12
    // zeros form the second. The context carries the chaining across both calls, and out receives
    // 32 bytes.
    const std::size_t whole = plain.size() / kBlock * kBlock;
    Update(ctx, out, Bytes(plain), whole);
    if (whole < plain.size()) {
        unsigned char last[kBlock] = {};
        std::memcpy(last, plain.data() + whole, plain.size() - whole);
        Update(ctx, out + whole, last, kBlock);
    }
}

void DecryptBlocks(std::span<const std::uint8_t> cipher, std::string& plain, std::string_view key,
                   std::string_view iv) {
    CheckKey(key, iv);
    if (cipher.size() % kBlock != 0)
        throw ProtoReadException("ciphertext length " + std::to_string(cipher.size()) +
                                 " is not a multiple of 16");
    EVP_CIPHER_CTX* ctx = KeyedContext(false, key, iv);
    plain.resize(cipher.size());
    Update(ctx, reinterpret_cast<unsigned char*>(plain.data()), cipher.data(), cipher.size());
    // Padding is removed by content, as its length is not stored: abc comes back as 16 bytes with
    // the first NUL at 3 and is cut to 3. Text without a NUL stays whole.
    const auto nul = plain.find('\0');
    if (nul != std::string::npos && nul > 0) plain.resize(nul);
}
} // namespace

std::size_t AESEncryptUtil::CipherSize(std::size_t plainSize) {
    // Rounds up to whole blocks: 0 gives 0, 16 gives 16, and 20 gives 35 / 16 * 16 = 32.
    return (plainSize + kBlock - 1) / kBlock * kBlock;
}

void AESEncryptUtil::EncryptTo(std::string_view plain, std::uint8_t* out) {
    EncryptBlocks(plain, out, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

void AESEncryptUtil::DecryptTo(std::span<const std::uint8_t> cipher, std::string& plain) {
    DecryptBlocks(cipher, plain, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

std::string AESEncryptUtil::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    // Sized beforehand because EncryptBlocks writes through a bare pointer and cannot check the
    // room.
    std::string out(CipherSize(plain.size()), '\0');
    EncryptBlocks(plain, reinterpret_cast<unsigned char*>(out.data()), key, iv);
    return out;
}

std::string AESEncryptUtil::Decrypt(std::span<const std::uint8_t> cipher, std::string_view key,
                                    std::string_view iv) {
    std::string plain;
    DecryptBlocks(cipher, plain, key, iv);
    return plain;
}

std::string AESEncryptUtil::Encrypt(std::string_view plain) {
    return Encrypt(plain, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

std::string AESEncryptUtil::Decrypt(std::span<const std::uint8_t> cipher) {
    return Decrypt(cipher, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
}

// Takes raw ciphertext bytes held in a string, not Base64 text.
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
