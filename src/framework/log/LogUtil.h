/*
 * Builds log text from composite formats and hands it to three private writers, one per level. An
 * atomic flag gates the information lines and is read on every call, so switching it takes effect
 * for later lines without a restart.
 */
#pragma once
// The one logging facade of the application. Information lines can be switched off; warnings and
// errors are always written. Formats are composite formats with positional {0}, {1} ….
#include <any>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Quillon {

class LogUtil {
public:
    using Serializer = std::function<std::string(const std::any&)>;

    static bool IsEnableLog() noexcept { return s_isEnableLog.load(std::memory_order_relaxed); }
    static void EnableLog(bool isEnableLog, Serializer serializeFunc);

    static void Log(std::string_view message);
    // The flag is tested before formatting, so a disabled line costs only the evaluation of its
    // arguments. The format is parsed at run time: a malformed one, or an index without an
    // argument, throws fmt::format_error instead of failing to compile.
    template <class... Args> static void LogFormat(std::string_view format, const Args&... args) {
        if (!IsEnableLog()) return;
        WriteInfo(fmt::vformat(format, fmt::make_format_args(args...)));
    }
    static void LogObject(std::string_view prefix, const std::any& obj);

    template <class... Args> static void LogWarningFormat(std::string_view format, const Args&... args) {
        WriteWarning(fmt::vformat(format, fmt::make_format_args(args...)));
    }

    static void LogError(std::string_view message);
    static void LogError(const std::exception& error);
    template <class... Args> static void LogErrorFormat(std::string_view format, const Args&... args) {
        WriteError(fmt::vformat(format, fmt::make_format_args(args...)));
    }

private:
    static void WriteInfo(const std::string& text);
    static void WriteWarning(const std::string& text);
    static void WriteError(const std::string& text);

    // Starts true, so lines logged before EnableLog runs are written.
    static inline std::atomic<bool> s_isEnableLog{true};
    static Serializer& SerializeFunc();
};

} // namespace Quillon
