#pragma once
// Server log: one line per event on stderr, "[Server]" tag first. Secrets never reach it; e-mail
// addresses go through MaskEmail.
#include <chrono>
#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Server {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class ServerLog {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Writes one line; control characters in `text` are escaped, a long line is cut.
    static void Write(LogLevel level, std::string_view text);
    // Where lines go instead of stderr (for tests); an empty function restores stderr.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);

    static constexpr size_t MaxLine = 2048;

private:
    static bool RefusalDue(int64_t& left);

public:
    template <typename... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Info) Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Warning)
            Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    // A refused client message (a bad value, a limit, the rate): a flood of them must not become a
    // flood of lines. At most RefusalBurst lines at once and RefusalRate a second after that; the
    // next line written says how many were left out.
    template <typename... Args> static void Refused(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() > LogLevel::Warning) return;
        int64_t left = 0;
        if (!RefusalDue(left)) return;
        std::string line = fmt::format(f, std::forward<Args>(args)...);
        if (left > 0) line += fmt::format(" ({} more refusals not logged)", left);
        Write(LogLevel::Warning, line);
    }
    static constexpr int RefusalBurst = 20;
    static constexpr double RefusalRate = 2;
    // The clock of the refusal budget in milliseconds (for tests); an empty function restores the
    // steady clock and a full budget.
    static void SetRefusalClock(std::function<int64_t()> nowMs);

    template <typename... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Error) Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

// "alice@example.com" -> "a***@example.com"; text without '@' is masked whole.
std::string MaskEmail(std::string_view email);

// A value a client sent, fit for a log line: cut to `limit` bytes (the cut is marked) so that a
// client cannot blow up the log. Control characters are escaped by ServerLog::Write itself, so
// that no client text can forge a line.
std::string Clip(std::string_view text, size_t limit = 96);

// Control characters (and DEL) as \n, \r, \t or \xNN.
std::string EscapeControl(std::string_view text);

// At most one report per period for an event that may repeat very fast (failed accepts, refused
// connections): Due is true when a report may be written, and Suppressed tells how many were
// skipped since the last one.
class LogEvery {
public:
    explicit LogEvery(std::chrono::milliseconds period) : period_(period) {}
    bool Due();
    int64_t Suppressed() const { return suppressed_; }

private:
    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_{};
    bool any_ = false;
    int64_t suppressed_ = 0;
    int64_t pending_ = 0;
};

} // namespace Server
