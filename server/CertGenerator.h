#pragma once
// A self-signed certificate and key for loopback use (localhost, 127.0.0.1, ::1), made through the
// OpenSSL API.
#include <cstdint>
#include <filesystem>
#include <string>

namespace Server {

class CertGenerator {
public:
    // Writes `cert` (PEM certificate) and `key` (PEM private key, readable by the owner only).
    static void Generate(const std::filesystem::path& cert, const std::filesystem::path& key,
                         int validDays = 825);
    // What an operator must hear about the certificate in `cert` at `nowSeconds`: that it has
    // expired, or expires within `warnDays`; empty when it is good for longer (or unreadable: the
    // TLS context reports that itself).
    static std::string ExpiryWarning(const std::filesystem::path& cert, int64_t nowSeconds,
                                     int warnDays = 14);
};

} // namespace Server
