#pragma once
// The engine log: every line goes to stderr (above a chosen minimum) and to any number of
// listeners. Listeners run on the thread that logged, so they must be thread-safe themselves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Declared in this order on purpose: code ported from the phone build stores these as numbers.
enum class LogLevel { Error, Assert, Warning, Log, Exception };

class EngineLog {
public:
    using Listener =
        std::function<void(LogLevel level, const std::string& text, const std::string& stackTrace)>;
    using Token = std::uint64_t;

    static void Write(LogLevel level, std::string_view text, std::string_view stackTrace = {});
    static void Info(std::string_view text) { Write(LogLevel::Log, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Assert(std::string_view text) { Write(LogLevel::Assert, text); }
    static void Exception(std::string_view text, std::string_view stackTrace = {}) {
        Write(LogLevel::Exception, text, stackTrace);
    }

    // Safe from any thread, also from inside a listener.
    static Token Subscribe(Listener listener);
    static void Unsubscribe(Token token);

    // Lines less severe than `minimum` are kept off stderr; nullopt silences stderr. Listeners
    // always receive every line.
    static void SetStderrMinimum(std::optional<LogLevel> minimum);

    static std::string_view LevelName(LogLevel level);
    // Log < Warning < Error = Assert = Exception.
    static int Severity(LogLevel level);
};

} // namespace Engine
