#pragma once
// The scaled game time, in seconds, that every framework timer reads. A program without a
// running engine loop (a benchmark, a tool) installs its own source.
#include <functional>

namespace Quillon {

class GameTime {
public:
    static float Now();
    // An empty source restores the default.
    static void SetSource(std::function<float()> source);
};

} // namespace Quillon
