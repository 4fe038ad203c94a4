#pragma once
// Frame and game time of the running Runtime. Only `timeScale` is meant to be written by game
// code; the runtime writes the rest at the start of each frame and around each physics step.
#include <cstdint>

namespace Engine {

struct Time {
    // Game time: scaled by timeScale, frozen while it is 0. Inside a physics step `time` and
    // `deltaTime` read as the step's fixed time and fixedDeltaTime.
    float time = 0.0f;
    float deltaTime = 0.0f;
    // Unscaled frame time (capped like deltaTime) and the uncapped real time since start-up.
    float unscaledTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float realtimeSinceStartup = 0.0f;
    float fixedTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maximumPhysicsSteps = 8;
    int frameCount = 0;

    // Accumulators behind the float views: hours of play must not drift.
    double timeAsDouble = 0.0;
    double unscaledTimeAsDouble = 0.0;
    double realtimeAsDouble = 0.0;
    double fixedTimeAsDouble = 0.0;

    // Wall-clock instant the runtime started at, and the monotonic clock's reading then.
    std::int64_t startupUnixMilliseconds = 0;
    std::int64_t startupMonotonicMilliseconds = 0;

    static Time& Get(); // the current Runtime's time
};

// Deadlines count as reached this close to them, so that a delay of 0.1 s is over after five
// frames of 0.02 s even though neither number is exact in binary.
inline constexpr double kTimeTolerance = 1e-6;

} // namespace Engine
