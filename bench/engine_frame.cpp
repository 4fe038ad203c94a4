// One frame of the engine over a large scene: 10 000 live components with an Update and 1 000
// routines waiting on game time (a few wake up each frame and wait again).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "support/TempDir.h"

namespace {

class Spinner : public Engine::Component {
public:
    void Update() override { angle_ += Engine::Time::Get().deltaTime; }

private:
    float angle_ = 0.0f;
};

Engine::Routine Pulse(float period) {
    while (true)
        co_await Engine::WaitSeconds(period);
}

void BM_EngineFrame(benchmark::State& state) {
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Warning);
    const std::filesystem::path root = TestSupport::MakeTempDir("pinvale-bench");
    {
        Engine::FakeClock clock;
        Engine::Runtime runtime(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        auto& scene = runtime.GetScene();
        const int components = static_cast<int>(state.range(0));
        const int routines = static_cast<int>(state.range(1));
        for (int i = 0; i < components; ++i) {
            auto& spinner = scene.CreateObject("Spinner" + std::to_string(i)).AddComponent<Spinner>();
            if (i < routines) spinner.StartRoutine(Pulse(1.0f + static_cast<float>(i % 100) * 0.01f));
        }
        for (int i = 0; i < 120; ++i)
            runtime.Step(1.0f / 60.0f); // warm the lists and heaps
        for (auto _ : state)
            runtime.Step(1.0f / 60.0f);
        state.counters["components"] = components;
        state.counters["routines"] = static_cast<double>(runtime.Routines().RunningCount());
    }
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_EngineFrame)->Args({10'000, 1'000})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
