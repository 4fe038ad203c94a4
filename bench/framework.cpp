// Dispatch throughput and allocation, and the cost of a timer pass over many waiting entries.
#include <benchmark/benchmark.h>

#include "support/counting/CountingAllocator.h"

#include <any>
#include <cstdlib>
#include <new>

#include "framework/dispatcher/Dispatcher.h"
#include "framework/timer/GameTime.h"
#include "framework/timer/Timer.h"

namespace {

struct Sink {
    long long hits = 0;
    void On(const std::any&) { ++hits; }
};

void DispatchToListeners(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    Quillon::Dispatcher<unsigned> dispatcher;
    // The delegates point into this array, so its size is the upper limit for the listener counts
    // registered below.
    Sink sinks[8];
    for (int i = 0; i < listeners; ++i)
        dispatcher.AddListener(1, Quillon::MakeDelegate<&Sink::On>(&sinks[i]));
    // Built once outside the loop, so that the figures cover the dispatch and not the making of
    // its payload.
    const std::any payload(42);
    dispatcher.Dispatch(1, payload); // warm the list pool
    const long long before = Counting::Allocations();
    for (auto _ : state)
        dispatcher.Dispatch(1, payload);
    // Covers the whole loop and is divided by the iterations below, so even a rare allocation
    // shows up as a fraction above zero.
    const long long allocations = Counting::Allocations() - before;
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
        // Time moves on by a millisecond a pass. The shortest timer is 1000 s, so about a million
        // passes go by before one is due.
        now += 0.001f;
        timer.Pass();
    }
    benchmark::DoNotOptimize(fired);
    // The source is global and refers to the local variable now, so it must be cleared before this
    // function returns or it would read a dead variable.
    Quillon::GameTime::SetSource(nullptr);
}
BENCHMARK(TimerPassOverWaitingEntries)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
