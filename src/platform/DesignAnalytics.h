#pragma once
// The analytics service of design events ("ShowAd:REWARDED_VIDEO", "LevelUp:3", ...): each event
// is a line of the running game's analytics file. Events before Initialize are dropped, as the
// service on a phone drops them.
#include <string>

namespace Platform {

class DesignAnalytics {
public:
    static void Initialize();
    static bool Initialized();
    static void AddDesignEvent(const std::string& eventId);
    // Back to "not initialised" (tests, a restart).
    static void Reset();
};

} // namespace Platform
