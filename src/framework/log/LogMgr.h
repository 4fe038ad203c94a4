#pragma once
// In debug builds: every engine log line to a message log, every unhandled error to a second
// file, and errors reported to the native side through the channel dispatcher. Log lines may
// come from any thread; the file writes are serialised.
#include <fstream>
#include <mutex>
#include <string>

#include "engine/EngineLog.h"
#include "framework/module/BaseMgr.h"

namespace Quillon {

class LogMgr : public BaseMgr<LogMgr> {
public:
    static constexpr const char* TypeName = "LogMgr";

    void Init() override;
    void Dispose() override;

    // The tag of a level in the message log.
    static std::string LevelTag(Engine::LogLevel level);
    static std::string LevelName(Engine::LogLevel level);

    const std::string& ReceivedLogPath() const noexcept { return receivedPath; }
    const std::string& UnhandledLogPath() const noexcept { return unhandledPath; }

    void OnEngineLog(Engine::LogLevel level, const std::string& condition, const std::string& stackTrace);
    void OnUnhandledError(const std::string& message);

private:
    static std::string Now();
    void Close();

    std::mutex fileLock;
    std::ofstream logFileWriter;
    std::ofstream exceptionLogFileWriter;
    std::string receivedPath;
    std::string unhandledPath;
    Engine::EngineLog::Token logToken = 0;
    bool subscribed = false;
};

} // namespace Quillon
