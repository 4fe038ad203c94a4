// Time from launching `pinvale` to the game start against its embedded server, and the client's
// resident memory at that moment. Each repetition is a new process; "FirstStart" runs on a new
// data folder (a new account), "LaterStart" on the folder of an earlier run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

struct Start {
    double seconds = 0;
    double residentKiB = 0;
};

std::int64_t NowEpochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Start RunOnce(const std::filesystem::path& dataDir) {
    const std::string command = std::string("\"") + PINVALE_EXE +
                                "\" --headless --exit-on game-start --log-level none --data-dir \"" +
                                dataDir.string() + "\"";
    const std::int64_t launched = NowEpochMs();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("cannot run pinvale");
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(wall clock (\d+) ms\), resident (\d+) KiB)")))
        throw std::runtime_error("the game did not start: " + out);
    return {double(std::stoll(m[1]) - launched) / 1000.0, std::stod(m[2])};
}

void Measure(benchmark::State& state, bool fresh) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pinvale-bench-startup";
    std::filesystem::remove_all(dir);
    if (!fresh) RunOnce(dir); // the earlier run
    for (auto _ : state) {
        if (fresh) std::filesystem::remove_all(dir);
        const Start start = RunOnce(dir);
        state.SetIterationTime(start.seconds);
        state.counters["resident_KiB"] = start.residentKiB;
    }
    std::filesystem::remove_all(dir);
}

void BM_FirstStart(benchmark::State& state) {
    Measure(state, true);
}
void BM_LaterStart(benchmark::State& state) {
    Measure(state, false);
}

} // namespace

BENCHMARK(BM_FirstStart)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterStart)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
