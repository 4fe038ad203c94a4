// Load on the reference server: a server in a child process (its memory measured alone) and a
// load generator in this one, both on loopback, speaking the plain listener's binary envelopes
// through the protocol library.
//   new-account logins per second; heartbeat round trips per second (closed loop); N sessions
//   held with a heartbeat every 6 s, a preferences batch every 5 s and a stream of reward cards,
//   with p50/p99 heartbeat latency; server memory per idle logged-in session.
// PINVALE_LOAD_SESSIONS overrides the held-session count (default 10000); PINVALE_LOAD_SYNCHRONOUS
// ("full" or "normal") the store's synchronous setting (default: the server's own, "full").
// The per-address and per-session limits are lifted: every connection comes from 127.0.0.1.
#include "server/Server.h"
#include "server/ServerLog.h"

#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoEnvelope.h"
#include "support/PostgresServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace P = ProjectApp::Protocol;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using net::use_awaitable;

constexpr const char* kPackage = "com.nuvotaro.pinvale";
pid_t gServerPid = -1;
uint16_t gPort = 0;

int64_t ServerRssKb() {
    std::ifstream status(fmt::format("/proc/{}/status", gServerPid));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

void RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Extra [storage] lines: the PostgreSQL store when PINVALE_LOAD_STORE=postgres.
std::string gStorageLines;

// The server process: binds, reports its port through the pipe, serves until SIGTERM.
[[noreturn]] void RunServer(int reportFd, int threads) {
    Server::ServerLog::SetLevel(Server::LogLevel::Error);
    auto dir = std::filesystem::temp_directory_path() / fmt::format("pinvale-load-{}", getpid());
    std::string toml = fmt::format(R"(
[server]
threads = {threads}
max_sessions = 30000
max_connections = 40000
max_unlogged_per_address = 40000
message_rate = 1000000
message_burst = 1000000
[[listener]]
address = "127.0.0.1"
port = 0
[storage]
data_dir = "{dir}"
synchronous = "{sync}"
{storage}
[game]
new_accounts_per_address = 1000000
package_id = "{pkg}"
aes_key = "Pv7kQ2mN9xR4tB6w"
aes_iv = "Lc3hZ8dF1jS5vY0e"
tables = "{assets}/config/config.json"
tables_version = "1"
operation_config = "{assets}/server/operation.json"
)",
                                   fmt::arg("threads", threads), fmt::arg("dir", dir.string()),
                                   fmt::arg("storage", gStorageLines),
                                   fmt::arg("sync", std::getenv("PINVALE_LOAD_SYNCHRONOUS")
                                                        ? std::getenv("PINVALE_LOAD_SYNCHRONOUS")
                                                        : "full"),
                                   fmt::arg("pkg", kPackage), fmt::arg("assets", PINVALE_SOURCE_ASSETS));
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    {
        Server::GameServer server(Server::ServerSettings::Parse(toml, dir));
        server.Start();
        uint16_t port = server.PlainPort();
        if (write(reportFd, &port, sizeof port) != sizeof port) _exit(1);
        int sig = 0;
        sigwait(&signals, &sig);
        server.Stop();
    }
    std::filesystem::remove_all(dir);
    _exit(0);
}

struct Stats {
    std::atomic<int64_t> connected{0};
    std::atomic<int64_t> loggedIn{0};
    std::atomic<int64_t> failures{0};
    std::atomic<int64_t> roundTrips{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<double> latenciesMs;
};

using Ws = websocket::stream<beast::tcp_stream>;

net::awaitable<void> SendMessage(Ws& ws, const std::string& name, const Json& data) {
    std::string json = Json{{"type", name}, {"data", data}}.dump();
    auto frame = P::ProtoEnvelope::EncodeBinary(name, json, kPackage);
    co_await ws.async_write(net::buffer(frame), use_awaitable);
}

net::awaitable<Json> ReadMessage(Ws& ws, beast::flat_buffer& buffer) {
    buffer.clear();
    co_await ws.async_read(buffer, use_awaitable);
    std::string payload = beast::buffers_to_string(buffer.data());
    co_return Json::parse(P::ProtoEnvelope::DecodeBinary(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size())));
}

Json LoginData(const std::string& aid) {
    return {{"pg", kPackage},
            {"ver_code", 1},
            {"info", {{"ver", "0.1.0"}}},
            {"crypt_info", {{"aid", aid}, {"umid", "load"}}},
            {"game_settings", true}};
}

// Built outside the coroutines: GCC 12 mis-compiles braced JSON literals inside them.
Json PrefsData(int64_t dataVer) {
    return {{"data_ver", dataVer}, {"usePropTimes", dataVer}};
}
Json CardData() {
    return {{"type", "PP"},
            {"change", 0.5},
            {"from", "gpCard2_0_confPos"},
            {"conf_pos", {"gpCard2", 0, "confPos"}}};
}
const std::string kLogin = "C2S_reg_login";
const std::string kHeartbeat = "C2S_heartbeat";
const std::string kPreferences = "C2S_preferences";
const std::string kCard = "C2S_update_spec_coin";

net::awaitable<std::unique_ptr<Ws>> Open() {
    auto ws = std::make_unique<Ws>(co_await net::this_coro::executor);
    co_await beast::get_lowest_layer(*ws).async_connect(
        net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), gPort), use_awaitable);
    co_await ws->async_handshake(std::string("127.0.0.1"), std::string("/8006/"), use_awaitable);
    ws->binary(true);
    co_return ws;
}

// Logs in `count` new accounts one after the other on one connection.
net::awaitable<void> LoginWorker(std::string prefix, int count, Stats& stats) {
    try {
        auto ws = co_await Open();
        beast::flat_buffer buffer;
        for (int i = 0; i < count; ++i) {
            co_await SendMessage(*ws, kLogin, LoginData(fmt::format("{}-{}", prefix, i)));
            Json answer = co_await ReadMessage(*ws, buffer);
            if (answer.value("err", "").empty())
                ++stats.loggedIn;
            else
                ++stats.failures;
        }
        co_await ws->async_close(websocket::close_code::normal, use_awaitable);
    } catch (const std::exception&) {
        ++stats.failures;
    }
}

// A held session: logs in, then beats every 6 s, sends preferences every 5 s and, for one session
// in ten, a reward card with each beat.
net::awaitable<void> HeldSession(int index, int sessions, Stats& stats,
                                 const std::atomic<Clock::rep>& start) {
    try {
        auto ws = co_await Open();
        ++stats.connected;
        beast::flat_buffer buffer;
        co_await SendMessage(*ws, kLogin, LoginData(fmt::format("held-{}-{}", getpid(), index)));
        Json answer = co_await ReadMessage(*ws, buffer);
        if (!answer.value("err", "").empty()) throw std::runtime_error("login");
        ++stats.loggedIn;
        net::steady_timer timer(co_await net::this_coro::executor);
        // Idle until every session is in, so that the idle memory can be read.
        while (start.load() == 0 && !stats.stop) {
            timer.expires_after(std::chrono::milliseconds(100));
            co_await timer.async_wait(use_awaitable);
        }
        // Spread the sessions over the beat period.
        Clock::time_point startBeats{Clock::duration(start.load())};
        auto nextBeat = startBeats + std::chrono::milliseconds(index * 6000LL / sessions);
        auto nextPrefs = nextBeat + std::chrono::milliseconds(2500);
        int64_t dataVer = 0;
        while (!stats.stop) {
            auto wake = std::min(nextBeat, nextPrefs);
            timer.expires_at(wake);
            co_await timer.async_wait(use_awaitable);
            if (stats.stop) break;
            if (Clock::now() >= nextPrefs) {
                co_await SendMessage(*ws, kPreferences, PrefsData(++dataVer));
                nextPrefs += std::chrono::seconds(5);
            }
            if (Clock::now() >= nextBeat) {
                if (index % 10 == 0) {
                    co_await SendMessage(*ws, kCard, CardData());
                    co_await ReadMessage(*ws, buffer);
                }
                auto sent = Clock::now();
                co_await SendMessage(*ws, kHeartbeat, Json());
                co_await ReadMessage(*ws, buffer);
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                {
                    std::lock_guard lock(stats.mutex);
                    stats.latenciesMs.push_back(ms);
                }
                nextBeat += std::chrono::seconds(6);
            }
        }
        co_await ws->async_close(websocket::close_code::normal, use_awaitable);
    } catch (const std::exception&) {
        ++stats.failures;
    }
}

// Closed loop: a heartbeat, its answer, the next heartbeat.
net::awaitable<void> BeatLoop(int index, Stats& stats) {
    try {
        auto ws = co_await Open();
        beast::flat_buffer buffer;
        co_await SendMessage(*ws, kLogin, LoginData(fmt::format("loop-{}-{}", getpid(), index)));
        co_await ReadMessage(*ws, buffer);
        ++stats.loggedIn;
        while (!stats.stop) {
            co_await SendMessage(*ws, kHeartbeat, Json());
            co_await ReadMessage(*ws, buffer);
            ++stats.roundTrips;
        }
        co_await ws->async_close(websocket::close_code::normal, use_awaitable);
    } catch (const std::exception&) {
        ++stats.failures;
    }
}

class LoadPool {
public:
    explicit LoadPool(int threads) : work_(ioc_.get_executor()) {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { ioc_.run(); });
    }
    ~LoadPool() {
        work_.reset();
        for (auto& t : threads_)
            t.join();
    }
    template <class F> void Spawn(F&& coroutine) {
        net::co_spawn(net::make_strand(ioc_), std::forward<F>(coroutine), net::detached);
    }

private:
    net::io_context ioc_;
    net::executor_work_guard<net::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

template <class Pred> void WaitUntil(Pred pred, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (!pred() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_NewAccountLogins(benchmark::State& state) {
    const int workers = 256, perWorker = 40;
    for (auto _ : state) {
        Stats stats;
        auto start = Clock::now();
        {
            LoadPool pool(6);
            for (int w = 0; w < workers; ++w)
                pool.Spawn(LoginWorker(fmt::format("new-{}-{}", getpid(), w), perWorker, stats));
            WaitUntil([&] { return stats.loggedIn + stats.failures >= workers * perWorker; },
                      std::chrono::seconds(120));
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["logins_per_s"] = static_cast<double>(stats.loggedIn) / seconds;
        state.counters["failures"] = static_cast<double>(stats.failures);
    }
}

void BM_HeartbeatRoundTrips(benchmark::State& state) {
    const int sessions = 512;
    for (auto _ : state) {
        Stats stats;
        LoadPool pool(6);
        for (int i = 0; i < sessions; ++i)
            pool.Spawn(BeatLoop(i, stats));
        WaitUntil([&] { return stats.loggedIn + stats.failures >= sessions; }, std::chrono::seconds(60));
        int64_t before = stats.roundTrips;
        auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        int64_t done = stats.roundTrips - before;
        stats.stop = true;
        state.SetIterationTime(seconds);
        state.counters["round_trips_per_s"] = static_cast<double>(done) / seconds;
        state.counters["failures"] = static_cast<double>(stats.failures);
        WaitUntil([&] { return false; }, std::chrono::seconds(1));
    }
}

void BM_HeldSessions(benchmark::State& state) {
    const char* env = std::getenv("PINVALE_LOAD_SESSIONS");
    const int sessions = env ? std::atoi(env) : 10000;
    const auto measured = std::chrono::seconds(18);
    for (auto _ : state) {
        Stats stats;
        std::atomic<Clock::rep> start{0};
        int64_t rssBefore = ServerRssKb();
        LoadPool pool(6);
        // Connect in waves so that the listen backlog is never overrun.
        for (int i = 0; i < sessions; ++i) {
            WaitUntil([&] { return stats.loggedIn + stats.failures > i - 400; }, std::chrono::seconds(30));
            pool.Spawn(HeldSession(i, sessions, stats, start));
        }
        WaitUntil([&] { return stats.loggedIn + stats.failures >= sessions; }, std::chrono::seconds(120));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int64_t rssIdle = ServerRssKb();
        start = (Clock::now() + std::chrono::milliseconds(200)).time_since_epoch().count();
        std::this_thread::sleep_for(measured);
        stats.stop = true;
        std::vector<double> latencies;
        {
            std::lock_guard lock(stats.mutex);
            latencies = stats.latenciesMs;
        }
        state.SetIterationTime(std::chrono::duration<double>(measured).count());
        state.counters["sessions"] = static_cast<double>(stats.loggedIn);
        state.counters["idle_bytes_per_session"] = static_cast<double>(rssIdle - rssBefore) * 1024.0 /
                                                   static_cast<double>(std::max<int64_t>(1, stats.loggedIn));
        state.counters["beats"] = static_cast<double>(latencies.size());
        state.counters["p50_ms"] = Percentile(latencies, 0.50);
        state.counters["p99_ms"] = Percentile(latencies, 0.99);
        state.counters["failures"] = static_cast<double>(stats.failures);
    }
}

} // namespace

BENCHMARK(BM_NewAccountLogins)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeartbeatRoundTrips)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeldSessions)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    RaiseFileLimit();
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A throwaway PostgreSQL server for the run, stopped when main returns.
    std::unique_ptr<TestSupport::PostgresServer> postgres;
    if (const char* store = std::getenv("PINVALE_LOAD_STORE"); store && std::string_view(store) == "postgres") {
        postgres = std::make_unique<TestSupport::PostgresServer>();
        gStorageLines = fmt::format("kind = \"postgres\"\nurl = \"{}\"\npool_size = {}\n", postgres->NewDatabase(),
                                    std::getenv("PINVALE_LOAD_POOL") ? std::getenv("PINVALE_LOAD_POOL") : "16");
    }
    std::printf("store: %s\n", postgres ? "postgres" : "sqlite");
    gServerPid = fork();
    if (gServerPid == 0) {
        close(fds[0]);
        RunServer(fds[1], std::max(2, cores / 2));
    }
    close(fds[1]);
    if (read(fds[0], &gPort, sizeof gPort) != sizeof gPort) return 1;
    P::EncryptConst::Set("Pv7kQ2mN9xR4tB6w", "Lc3hZ8dF1jS5vY0e");
    std::printf("server pid %d on 127.0.0.1:%u, %d cores\n", gServerPid, gPort, cores);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kill(gServerPid, SIGTERM);
    waitpid(gServerPid, nullptr, 0);
    return 0;
}
