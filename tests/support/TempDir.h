#pragma once
// Fresh folders for tests and benchmarks.
#include <filesystem>
#include <string_view>

namespace TestSupport {

// A new, empty, uniquely named folder in the system's temporary folder, named "<prefix>-XXXXXX".
// Throws std::system_error when none can be made. The caller removes it.
std::filesystem::path MakeTempDir(std::string_view prefix);

// A fresh folder for the life of the object, removed with everything in it afterwards.
struct TempDir {
    explicit TempDir(std::string_view prefix = "pinvale-test") : path(TestSupport::MakeTempDir(prefix)) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

} // namespace TestSupport
