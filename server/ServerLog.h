#pragma once
// Server log: one line per event on stderr, "[Server]" tag first. Secrets never reach it; e-mail
// addresses go through MaskEmail.
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace Server {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class ServerLog {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Info) Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Warning)
            Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Error) Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

// "alice@example.com" -> "a***@example.com"; text without '@' is masked whole.
std::string MaskEmail(std::string_view email);

} // namespace Server
