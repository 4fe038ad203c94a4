// Dispatch throughput and allocation, and the cost of a timer pass over many waiting entries.
#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/dispatcher/Dispatcher.h"
#include "framework/timer/GameTime.h"
#include "framework/timer/Timer.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Every heap allocation in the program is counted, so a benchmark can show that a loop makes none.
// The replaced pair is malloc/free underneath, which the compiler cannot see as matching.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

struct Sink {
    long long hits = 0;
    void On(const std::any&) { ++hits; }
};

void DispatchToListeners(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    Quillon::Dispatcher<unsigned> dispatcher;
    Sink sinks[8];
    for (int i = 0; i < listeners; ++i)
        dispatcher.AddListener(1, Quillon::MakeDelegate<&Sink::On>(&sinks[i]));
    const std::any payload(42);
    dispatcher.Dispatch(1, payload); // warm the list pool
    const long long before = g_allocations.load();
    for (auto _ : state)
        dispatcher.Dispatch(1, payload);
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_dispatch"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["dispatches_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(sinks[0].hits);
}
BENCHMARK(DispatchToListeners)->Arg(1)->Arg(2)->Arg(8);

// A pass where nothing is due yet: the cost every frame pays for waiting entries.
void TimerPassOverWaitingEntries(benchmark::State& state) {
    float now = 0.0f;
    Quillon::GameTime::SetSource([&] { return now; });
    Quillon::Timer timer;
    long long fired = 0;
    for (int i = 0; i < state.range(0); ++i)
        timer.AddLoopTimer(1000.0f + float(i), [&](Quillon::TimerInfo&) { ++fired; });
    for (auto _ : state) {
        now += 0.001f;
        timer.Pass();
    }
    benchmark::DoNotOptimize(fired);
    Quillon::GameTime::SetSource(nullptr);
}
BENCHMARK(TimerPassOverWaitingEntries)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
