#pragma once
// Error reports the game hands to the native side, kept in a file of the data folder: each report
// is a header line with its time, then the text as given, then a blank line.
#include <filesystem>
#include <string>

namespace Platform {

class CrashReportFile {
public:
    static constexpr const char* FileName = "crash_reports.txt";

    explicit CrashReportFile(std::filesystem::path file) : file_(std::move(file)) {}

    void Report(const std::string& text);

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace Platform
