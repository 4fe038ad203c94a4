#include "platform/AnalyticsLog.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Platform {

void AnalyticsLog::Event(const std::string& key) {
    Write("event", key, nlohmann::json::object());
}

void AnalyticsLog::EventParam(const std::string& key, const std::string& param) {
    Write("param", key, {{"param", param}});
}

void AnalyticsLog::EventValue(const std::string& key, std::int32_t value) {
    Write("value", key, {{"value", value}});
}

void AnalyticsLog::Design(const std::string& key) {
    Write("design", key, nlohmann::json::object());
}

void AnalyticsLog::Custom(const std::string& key, const std::map<std::string, std::string>& params) {
    Write("custom", key, {{"params", params}});
}

void AnalyticsLog::Write(const std::string& kind, const std::string& key, nlohmann::json extra) {
    nlohmann::json line{{"time", Engine::Clock::Current().UnixMilliseconds()}, {"kind", kind}, {"key", key}};
    line.update(extra);
    try {
        // Replace keeps a line with broken UTF-8 from a caller as one valid JSON line.
        FileUtil::AppendLine(file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception& e) {
        // Analytics must never take the game down; the event is lost and said so.
        Engine::EngineLog::Warning(std::string("[NativeApi]analytics event lost: ") + e.what());
    }
}

} // namespace Platform
