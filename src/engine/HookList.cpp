/*
 * Draws hook ids from one atomic counter, so they are distinct across lists, and logs exceptions
 * that escape hooks.
 */
#include "engine/HookList.h"

#include <atomic>
#include <string>

#include "engine/EngineLog.h"

namespace Engine::Detail {

HookId NextHookId() {
    static std::atomic<HookId> next{1};
    return next++;
}

void ReportHookFailure(std::string_view stage, const char* what) {
    EngineLog::Exception(what, "in a " + std::string(stage) + " hook");
}

} // namespace Engine::Detail
