/*
 * Gates design events behind a process-wide flag and writes the accepted ones to the running
 * game's analytics file. Initialize must come first, and a runtime must exist, since the file's
 * folder is asked of it for each event.
 */
#include "platform/DesignAnalytics.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "platform/AnalyticsLog.h"

namespace Platform {

namespace {
bool initialized = false;
}

void DesignAnalytics::Initialize() {
    initialized = true;
}

bool DesignAnalytics::Initialized() {
    return initialized;
}

void DesignAnalytics::Reset() {
    initialized = false;
}

void DesignAnalytics::AddDesignEvent(const std::string& eventId) {
    if (!initialized || !Engine::Runtime::Exists()) {
        Engine::EngineLog::Warning("[DesignAnalytics]event before initialisation dropped: " + eventId);
        return;
    }
    AnalyticsLog(Engine::Runtime::Current().GetApplication().DataPath() / AnalyticsLog::FileName)
        .Design(eventId);
}

} // namespace Platform
