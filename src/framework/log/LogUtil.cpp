/*
 * Sends text to the engine log: information lines pass a run-time switch, errors are written even
 * when it is off.
 */
#include "framework/log/LogUtil.h"

#include "engine/EngineLog.h"

namespace Quillon {

LogUtil::Serializer& LogUtil::SerializeFunc() {
    static Serializer s;
    return s;
}

// The serializer is replaced without a lock, so call this while no other thread logs objects.
void LogUtil::EnableLog(bool isEnableLog, Serializer serializeFunc) {
    s_isEnableLog.store(isEnableLog, std::memory_order_relaxed);
    SerializeFunc() = std::move(serializeFunc);
}

void LogUtil::Log(std::string_view message) {
    if (!IsEnableLog()) return;
    WriteInfo(std::string(message));
}

void LogUtil::LogObject(std::string_view prefix, const std::any& obj) {
    // Tested before serializing, so a disabled log skips that cost.
    if (!IsEnableLog()) return;
    const Serializer& serialize = SerializeFunc();
    // Without a serializer the second line is empty.
    LogFormat("{0}\n{1}", prefix, serialize ? serialize(obj) : std::string());
}

void LogUtil::LogError(std::string_view message) {
    WriteError(std::string(message));
}
// Only the what() text is kept, not the exception's type.
void LogUtil::LogError(const std::exception& error) {
    WriteError(error.what());
}

void LogUtil::WriteInfo(const std::string& text) {
    Engine::EngineLog::Info(text);
}
void LogUtil::WriteWarning(const std::string& text) {
    Engine::EngineLog::Warning(text);
}
void LogUtil::WriteError(const std::string& text) {
    Engine::EngineLog::Error(text);
}

} // namespace Quillon
