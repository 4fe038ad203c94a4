#pragma once
// The desktop's analytics sink: one JSON object per line in a file of the data folder, with the
// wall-clock time of the event. The channel's plain, parameter and value events, the analytics
// service's design events and the ad SDK's custom events share the file; "kind" tells them apart.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

    void Event(const std::string& key);
    void EventParam(const std::string& key, const std::string& param);
    void EventValue(const std::string& key, std::int32_t value);
    void Design(const std::string& key);
    void Custom(const std::string& key, const std::map<std::string, std::string>& params);

    const std::filesystem::path& File() const { return file_; }

private:
    void Write(const std::string& kind, const std::string& key, nlohmann::json extra);

    std::filesystem::path file_;
};

} // namespace Platform
