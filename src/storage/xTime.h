#pragma once
// The session clock: when the last session ended, and how long ago that was.
#include <cstdint>

namespace Tolvix {

enum class AFKSessionParam : std::int32_t {
    Seconds = 1,
    Minuts = 60,
    Hours = 3600,
    Days = 86400,
    Weeks = 604800
};

class xTime {
public:
    class AFK {
    public:
        static constexpr const char* Key = "LastSessionTime";
        // Stores now (Unix seconds, UTC) as decimal text and flushes.
        static void Start();
        // Whole units since the stored time (now when none is stored); never negative.
        static std::int32_t Load(AFKSessionParam unit) { return Load(static_cast<std::int32_t>(unit)); }
        static std::int32_t Load(std::int32_t unitSeconds);
    };
};

} // namespace Tolvix
