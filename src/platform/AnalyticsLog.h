#pragma once
// The desktop's analytics sink: one JSON object per line in a file of the data folder, with the
// wall-clock time of the event. Plain, parameter and value events share the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

    void Event(const std::string& key);
    void EventParam(const std::string& key, const std::string& param);
    void EventValue(const std::string& key, std::int32_t value);

    const std::filesystem::path& File() const { return file_; }

private:
    void Write(const std::string& kind, const std::string& key, const std::optional<std::string>& param,
               const std::optional<std::int32_t>& value);

    std::filesystem::path file_;
};

} // namespace Platform
