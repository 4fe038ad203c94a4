#pragma once
// A Runtime with its media layer over a fresh data folder and a fake clock, stepped by hand:
// the base of the engine's media tests and benchmarks.
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"

#include <filesystem>
#include <memory>

namespace MediaTest {

class Harness {
public:
    explicit Harness(Engine::MediaOptions::Output output = Engine::MediaOptions::Output::None);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine::Runtime& Rt() { return *runtime; }
    Engine::Scene& Sc() { return runtime->GetScene(); }
    Engine::Media& Md() { return *media; }
    std::filesystem::path Assets() const { return root / "assets"; }
    std::filesystem::path DataDir() const { return root / "data"; }
    // The wall clock the runtime reads (it starts at 1'700'000'000'000 ms).
    Engine::FakeClock& Clock() { return clock; }
    void Steps(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            runtime->Step(dt);
    }
    // Frames of `dt` until `seconds` of real time have passed.
    void Seconds(float seconds, float dt = 0.02f) { Steps(static_cast<int>(seconds / dt + 0.5f), dt); }

private:
    std::filesystem::path root;
    Engine::FakeClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Media> media;
};

} // namespace MediaTest
