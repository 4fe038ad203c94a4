/*
 * Appends one time-stamped report to the file per call. A failed write is logged and goes no
 * further, so reporting an error cannot raise another one in the caller.
 */
#include "platform/CrashReportFile.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "platform/FileUtil.h"

#include <cstdio>
#include <exception>

namespace Platform {

void CrashReportFile::Report(const std::string& text) {
    const auto now = Engine::Clock::Current().UtcNow();
    char stamp[40];
    // UTC with fixed-width fields, as in "2024-01-02T03:04:05.006Z": 24 characters plus the
    // terminator, within the 40 of the buffer.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", now.year, now.month, now.day,
                  now.hour, now.minute, now.second, now.millisecond);
    try {
        FileUtil::AppendLine(file_, std::string("=== report ") + stamp + "\n" + text + "\n");
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("[NativeApi]error report not written: ") + e.what());
    }
}

} // namespace Platform
