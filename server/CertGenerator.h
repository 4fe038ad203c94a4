#pragma once
// A self-signed certificate and key for loopback use (localhost, 127.0.0.1, ::1), made through the
// OpenSSL API.
#include <filesystem>

namespace Server {

class CertGenerator {
public:
    // Writes `cert` (PEM certificate) and `key` (PEM private key, readable by the owner only).
    static void Generate(const std::filesystem::path& cert, const std::filesystem::path& key,
                         int validDays = 825);
};

} // namespace Server
