/*
 * Turns a password into a self-describing text and checks a password against such a text. The text
 * carries its own cost numbers and salt, so Check repeats the derivation with those rather than
 * with the constants here, and rows written at another cost within its bounds keep working. Both
 * directions go through the same scrypt call; when it fails, Make throws and Check returns false.
 */
#include "PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <fmt/format.h>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Server::PasswordHash {

namespace {

// About 0.1 s and 32 MiB a check on a desktop core.
constexpr int kLog2N = 15;
constexpr int kR = 8;
constexpr int kP = 1;
constexpr size_t kSaltBytes = 16;
// Check refuses any other length, so changing this shuts out the hashes already stored.
constexpr size_t kHashBytes = 32;
// scrypt needs about 128 * N * r bytes: 128 * 32768 * 8 is 32 MiB for the values above. Check's
// bounds allow up to 128 * 2^20 * 32, which is 4 GiB; a row asking for more than this limit makes
// Derive fail instead of taking the memory.
constexpr uint64_t kMaxMem = 256ull << 20;

std::string Hex(const unsigned char* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i)
        out += fmt::format("{:02x}", data[i]);
    return out;
}

bool Unhex(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 2 != 0 || text.empty()) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        // Both digits must be used: "4g" parses as 4 but stops at the g, and is refused.
        if (ec != std::errc() || end != text.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

bool Derive(const std::string& password, const std::vector<unsigned char>& salt, int log2n, int r, int p,
            unsigned char* out, size_t outSize) {
    return EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), uint64_t{1} << log2n,
                          static_cast<uint64_t>(r), static_cast<uint64_t>(p), kMaxMem, out, outSize) == 1;
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // An empty part is kept, so "a$$b" gives three parts and the count in Check stays exact.
    for (size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool Number(std::string_view text, int low, int high, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

} // namespace

std::string Make(const std::string& password) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes");
    unsigned char hash[kHashBytes];
    if (!Derive(password, salt, kLog2N, kR, kP, hash, sizeof hash)) throw std::runtime_error("scrypt failed");
    return fmt::format("scrypt${}${}${}${}${}", kLog2N, kR, kP, Hex(salt.data(), salt.size()),
                       Hex(hash, sizeof hash));
}

bool Check(const std::string& password, const std::string& stored) {
    auto parts = Split(stored, '$');
    if (parts.size() != 6 || parts[0] != "scrypt") return false;
    int log2n = 0, r = 0, p = 0;
    // Bounded, so that a damaged row cannot make one check take minutes.
    if (!Number(parts[1], 10, 20, log2n) || !Number(parts[2], 1, 32, r) || !Number(parts[3], 1, 16, p))
        return false;
    std::vector<unsigned char> salt, expected;
    // A cut hash would still match its own prefix: only the full length counts.
    if (!Unhex(parts[4], salt) || !Unhex(parts[5], expected) || expected.size() != kHashBytes) return false;
    std::vector<unsigned char> got(expected.size());
    if (!Derive(password, salt, log2n, r, p, got.data(), got.size())) return false;
    // Compares in a time that does not depend on where the first difference is.
    return CRYPTO_memcmp(got.data(), expected.data(), got.size()) == 0;
}

} // namespace Server::PasswordHash
