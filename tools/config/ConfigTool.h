#pragma once
// pinvale-config: turns the readable game tables into the packaged configuration document and back.
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace Tools {

class ConfigToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AesSettings {
    std::string key;
    std::string iv;
};

// The [project] aes_key / aes_iv pair of a deployment settings file.
AesSettings ReadAesSettings(const std::filesystem::path& settingsFile);

// Both write their output through a temporary file renamed into place, so a failure never
// leaves a partial or truncated output behind.
void EncryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const AesSettings& aes);
// An empty `out` writes the JSON text to `toStdout`.
void DecryptFile(const std::filesystem::path& in, const std::filesystem::path& out, const AesSettings& aes,
                 std::ostream& toStdout);

// The command line; returns the process exit code (0 done, 1 error) and reports errors on `err`.
int RunConfigTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace Tools
