#include "platform/AnalyticsLog.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Platform {

void AnalyticsLog::Event(const std::string& key) {
    Write("event", key, std::nullopt, std::nullopt);
}

void AnalyticsLog::EventParam(const std::string& key, const std::string& param) {
    Write("param", key, param, std::nullopt);
}

void AnalyticsLog::EventValue(const std::string& key, std::int32_t value) {
    Write("value", key, std::nullopt, value);
}

void AnalyticsLog::Write(const std::string& kind, const std::string& key,
                         const std::optional<std::string>& param, const std::optional<std::int32_t>& value) {
    nlohmann::json line{{"time", Engine::Clock::Current().UnixMilliseconds()}, {"kind", kind}, {"key", key}};
    if (param) line["param"] = *param;
    if (value) line["value"] = *value;
    try {
        // Replace keeps a line with broken UTF-8 from a caller as one valid JSON line.
        FileUtil::AppendLine(file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception& e) {
        // Analytics must never take the game down; the event is lost and said so.
        Engine::EngineLog::Warning(std::string("[NativeApi]analytics event lost: ") + e.what());
    }
}

} // namespace Platform
