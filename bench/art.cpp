// Start-up cost of the game's art: every sprite drawn and baked, as GameArt does on first use.
#include "game/art/GameArt.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BakeAllSprites(benchmark::State& state) {
    for (auto _ : state) {
        auto sprites = ProjectApp::GameArt::BakeAll();
        benchmark::DoNotOptimize(sprites);
    }
}
BENCHMARK(BM_BakeAllSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
