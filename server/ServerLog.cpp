/*
 * Filters, cuts and escapes log lines, then passes them one at a time to a sink or to stderr. The
 * level is atomic and read without a lock, while the write mutex covers both the sink and the
 * output. Refused asks RefusalDue, a token bucket behind its own mutex, before it formats a line;
 * LogEvery thins out other repeating events by time.
 */
#include "ServerLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace Server {

namespace {
std::atomic<LogLevel> gLevel{LogLevel::Info};
std::mutex gWriteMutex;
std::function<void(LogLevel, const std::string&)> gSink;

struct RefusalBudget {
    std::mutex mutex;
    std::function<int64_t()> nowMs;
    bool started = false;
    double tokens = 0;
    int64_t stampMs = 0;
    int64_t left = 0;
} gRefusals;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

void ServerLog::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard lock(gWriteMutex);
    gSink = std::move(sink);
}

void ServerLog::SetRefusalClock(std::function<int64_t()> nowMs) {
    std::lock_guard lock(gRefusals.mutex);
    gRefusals.nowMs = std::move(nowMs);
    gRefusals.started = false;
    gRefusals.left = 0;
}

bool ServerLog::RefusalDue(int64_t& left) {
    std::lock_guard lock(gRefusals.mutex);
    const int64_t now = gRefusals.nowMs ? gRefusals.nowMs() : SteadyMs();
    auto& b = gRefusals;
    if (!b.started) {
        b.started = true;
        b.tokens = RefusalBurst;
        b.stampMs = now;
    }
    // Refills at RefusalRate a second, capped at the burst: an empty budget holds 500 / 1000 * 2 =
    // 1 token after 500 ms, enough for one line. A clock that steps back adds nothing instead of
    // taking tokens away.
    b.tokens =
        std::min<double>(RefusalBurst, b.tokens + static_cast<double>(std::max<int64_t>(0, now - b.stampMs)) /
                                                      1000.0 * RefusalRate);
    b.stampMs = now;
    if (b.tokens < 1) {
        ++b.left;
        return false;
    }
    b.tokens -= 1;
    left = b.left;
    b.left = 0;
    return true;
}

void ServerLog::Write(LogLevel level, std::string_view text) {
    if (level < gLevel.load()) return;
    // Cut before escaping, so a line full of control characters may still grow beyond MaxLine; the
    // mark gives the uncut size.
    std::string line = EscapeControl(text.substr(0, MaxLine));
    if (text.size() > MaxLine) line += fmt::format("...({} bytes)", text.size());
    std::lock_guard lock(gWriteMutex);
    // The sink runs under the write mutex, so it must not log itself: that would lock the mutex
    // twice.
    if (gSink) return gSink(level, line);
    fmt::print(stderr, "[Server]{} {}\n", LevelWord(level), line);
    std::fflush(stderr);
}

std::string EscapeControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass through instead of comparing as
        // negative.
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += fmt::format("\\x{:02x}", c);
        }
    }
    return out;
}

std::string Clip(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    return fmt::format("{}...({} bytes)", text.substr(0, limit), text.size());
}

bool LogEvery::Due() {
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    // With a period of 1 s, events at 0, 0.2 and 0.4 s give true, false, false; one at 1.1 s gives
    // true, with Suppressed at 2.
    if (any_ && now - last_ < period_) {
        ++pending_;
        return false;
    }
    any_ = true;
    last_ = now;
    suppressed_ = pending_;
    pending_ = 0;
    return true;
}

std::string MaskEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0) return "***";
    return std::string(email.substr(0, 1)) + "***" + Clip(email.substr(at), 64);
}

} // namespace Server
