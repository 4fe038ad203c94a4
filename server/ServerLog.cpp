#include "ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Server {

namespace {
std::atomic<LogLevel> gLevel{LogLevel::Info};
std::mutex gWriteMutex;

const char* LevelWord(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Off:
        break;
    }
    return "";
}
} // namespace

void ServerLog::SetLevel(LogLevel level) {
    gLevel = level;
}
LogLevel ServerLog::Level() {
    return gLevel;
}

void ServerLog::Write(LogLevel level, std::string_view text) {
    if (level < gLevel.load()) return;
    std::lock_guard lock(gWriteMutex);
    fmt::print(stderr, "[Server]{} {}\n", LevelWord(level), text);
    std::fflush(stderr);
}

std::string MaskEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0) return "***";
    return std::string(email.substr(0, 1)) + "***" + std::string(email.substr(at));
}

} // namespace Server
