#pragma once
// The start-up piece of crash reporting on the desktop: while one is alive, a fatal signal or an
// uncaught exception appends a report to the crash-report file of the data folder before the
// process goes down the way it would have gone (earlier handlers, such as a sanitizer's, still run).
#include <filesystem>

#include "engine/Component.h"

namespace Platform {

class CrashReporter : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Process-wide; `Install` again moves the reports to another file. Both are idempotent.
    static void Install(const std::filesystem::path& file);
    static void Uninstall();
    static bool Installed();
};

} // namespace Platform
