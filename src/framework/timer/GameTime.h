#pragma once
// The scaled game time, in seconds, that every framework timer reads. A program without a
// running engine loop (a benchmark, a tool) installs its own source.
#include <functional>

namespace Quillon {

class GameTime {
public:
    static float Now();
    // Seconds of real time since the runtime started, read from the clock, whatever the game's
    // time scale and however fast frames are stepped: what the connection's timers run on.
    // Without a runtime it is the game time.
    static float RealNow();
    // An empty source restores the default.
    static void SetSource(std::function<float()> source);
};

} // namespace Quillon
