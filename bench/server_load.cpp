// Load on the reference server: `pinvale-server serve` child processes (their CPU time and memory
// measured alone) and a load generator, both on loopback, speaking the plain listener's binary
// envelopes through the protocol library.
//   new-account logins per second; heartbeat round trips per second (closed loop) with the
//   servers' CPU time per heartbeat, beside the CPU time per message of a Node `ws` echo server
//   under the same load (the peer, when `node` finds `ws`); N sessions held with a heartbeat every 6 s, a
//   preferences batch every 5 s and a stream of reward cards, with p50/p99 heartbeat latency; server memory
//   per idle logged-in session.
// Environment:
//   PINVALE_LOAD_SESSIONS     held-session count (default 10000)
//   PINVALE_LOAD_PROCESSES    server processes on one database (default 1; above 1 needs postgres)
//   PINVALE_LOAD_STORE        "postgres": a throwaway PostgreSQL server for the run
//   PINVALE_LOAD_POOL         pool_size of each process with PostgreSQL (default 16)
//   PINVALE_LOAD_THREADS      network threads of each process (default: half the cores, shared out)
//   PINVALE_LOAD_SYNCHRONOUS  "full" or "normal" (default: the server's own, "full")
//   PINVALE_LOAD_PREFS_EVERY  seconds between a held session's preferences batches (default 5;
//                             0: none), the store's share of the held-session load
//   PINVALE_LOAD_SERVER       the server binary (default: the one built beside the bench), so
//                             that two builds can be measured in turn
//   NODE_PATH                 where `node` finds `ws` for the echo peer (default: node_modules of
//                             the bench build tree, `npm install --prefix build/bench ws`)
// Clients are spread over the processes and over the source addresses 127.0.0.2 … 127.0.0.9, so
// that no (source, port) pair runs out of ephemeral ports; the held sessions run in several
// client processes, each under the descriptor limit. The per-address and per-session limits
// are lifted: every connection comes from loopback.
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
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sstream>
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
constexpr int kSourceAddresses = 8; // 127.0.0.2 … 127.0.0.9
// Sessions of one client process: well under the descriptor limit of a process here.
constexpr int kSessionsPerClientProcess = 14000;

struct ServerProcess {
    pid_t pid = -1;
    uint16_t port = 0;
};
std::vector<ServerProcess> gServers;
ServerProcess gEchoPeer; // the Node `ws` echo server; pid -1 when it could not start
std::filesystem::path gRunDir;
int64_t gFailures = 0; // of every benchmark: the servers' logs are kept when there were any

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

int64_t ServerRssKb() {
    int64_t total = 0;
    for (const auto& s : gServers) {
        std::ifstream status(fmt::format("/proc/{}/status", s.pid));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) total += std::stoll(line.substr(6));
    }
    return total;
}

// CPU time (user and system, all threads) of a child process.
double CpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The PostgreSQL server of the run (its postmaster), 0 with SQLite.
pid_t gPostmaster = 0;

// CPU time of the database: the postmaster and its backends (a backend's time counts while it runs,
// and the pools' connections live as long as the servers).
double DatabaseCpuSeconds() {
    if (gPostmaster <= 0) return 0;
    double ticks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // The fields after the command's closing parenthesis: state, ppid, … utime (12th), stime.
        auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        std::vector<std::string> fields;
        while (fields.size() < 13 && rest >> field)
            fields.push_back(field);
        if (fields.size() < 13) continue;
        const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid != gPostmaster && std::atoi(fields[1].c_str()) != gPostmaster) continue;
        ticks += std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU time of the server processes.
double ServerCpuSeconds() {
    double total = 0;
    for (const auto& s : gServers)
        total += CpuSeconds(s.pid);
    return total;
}

// The machine's load average of the last minute, reported with each figure: the machine is shared.
double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

void RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::string ServerToml(int index, int threads, const std::string& storageLines) {
    return fmt::format(
        R"(
[server]
threads = {threads}
max_sessions = 30000
max_connections = 40000
max_unlogged_per_address = 40000
message_rate = 1000000
message_burst = 1000000
read_rate = 1073741824
read_burst = 1073741824
login_timeout = 300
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
        fmt::arg("threads", threads), fmt::arg("dir", (gRunDir / fmt::format("data{}", index)).string()),
        fmt::arg("storage", storageLines),
        fmt::arg("sync",
                 std::getenv("PINVALE_LOAD_SYNCHRONOUS") ? std::getenv("PINVALE_LOAD_SYNCHRONOUS") : "full"),
        fmt::arg("pkg", kPackage), fmt::arg("assets", PINVALE_SOURCE_ASSETS));
}

// Runs `pinvale-server serve` and reads its port from the line it prints once it accepts; its
// log goes to server{index}.log in the run folder.
ServerProcess StartServer(int index, int threads, const std::string& storageLines) {
    auto config = gRunDir / fmt::format("server{}.toml", index);
    std::ofstream(config) << ServerToml(index, threads, storageLines);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    ServerProcess server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int log = ::open((gRunDir / fmt::format("server{}.log", index)).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                         0644);
        if (log >= 0) dup2(log, STDERR_FILENO);
        closefrom(3);
        const char* exe =
            std::getenv("PINVALE_LOAD_SERVER") ? std::getenv("PINVALE_LOAD_SERVER") : PINVALE_SERVER_EXE;
        execl(exe, "pinvale-server", "serve", "--config", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    unsigned plain = 0, tls = 0;
    if (!in || std::fscanf(in, "pinvale-server listening plain=%u tls=%u", &plain, &tls) != 2)
        throw std::runtime_error(
            fmt::format("server {} did not start; see its log in {}", index, gRunDir.string()));
    std::fclose(in);
    server.port = static_cast<uint16_t>(plain);
    return server;
}

// Runs the echo peer under `node`; its port is read from the line it prints.
ServerProcess StartEchoPeer() {
    int out[2];
    if (pipe(out) != 0) return {};
    const std::string nodePath =
        std::getenv("NODE_PATH") ? std::getenv("NODE_PATH") : PINVALE_BENCH_NODE_PATH;
    ServerProcess peer;
    peer.pid = fork();
    if (peer.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int log = ::open((gRunDir / "echo-peer.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) dup2(log, STDERR_FILENO);
        closefrom(3);
        setenv("NODE_PATH", nodePath.c_str(), 1);
        execlp("node", "node", PINVALE_ECHO_PEER_JS, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    unsigned port = 0;
    if (!in || std::fscanf(in, "listening %u", &port) != 1) {
        if (in) std::fclose(in);
        if (peer.pid > 0) waitpid(peer.pid, nullptr, 0);
        std::printf("no echo peer (node with `ws` in %s, see %s)\n", nodePath.c_str(),
                    (gRunDir / "echo-peer.log").c_str());
        return {};
    }
    std::fclose(in);
    peer.port = static_cast<uint16_t>(port);
    return peer;
}

void StopServers() {
    for (const auto& s : gServers)
        kill(s.pid, SIGTERM);
    for (const auto& s : gServers)
        waitpid(s.pid, nullptr, 0);
    gServers.clear();
    if (gEchoPeer.pid > 0) {
        kill(gEchoPeer.pid, SIGTERM);
        waitpid(gEchoPeer.pid, nullptr, 0);
        gEchoPeer = {};
    }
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

// A device id as devices have them, scattered: ids that share a long prefix would crowd a few
// index pages and make concurrent logins conflict where real ones do not.
Json LoginData(const std::string& name) {
    const std::string aid = fmt::format("{:016x}-{}", std::hash<std::string>{}(name), name);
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

// Connection `index` goes to server index mod N (or to `port` when given), from a source address
// chosen so that each (source, server) pair carries an even share.
net::awaitable<std::unique_ptr<Ws>> Open(int index, uint16_t port = 0) {
    const int servers = port ? 1 : static_cast<int>(gServers.size());
    if (!port) port = gServers[static_cast<size_t>(index % servers)].port;
    const auto source =
        net::ip::make_address(fmt::format("127.0.0.{}", 2 + (index / servers) % kSourceAddresses));
    auto ws = std::make_unique<Ws>(co_await net::this_coro::executor);
    auto& socket = beast::get_lowest_layer(*ws).socket();
    socket.open(net::ip::tcp::v4());
    // The port is chosen at connect, per destination: a bound source would otherwise take one
    // ephemeral port for every connection whatever its destination.
    socket.set_option(net::detail::socket_option::boolean<IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT>(true));
    socket.bind(net::ip::tcp::endpoint(source, 0));
    co_await socket.async_connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
                                  use_awaitable);
    co_await ws->async_handshake(std::string("127.0.0.1"), std::string("/8006/"), use_awaitable);
    ws->binary(true);
    co_return ws;
}

// Logs in `count` new accounts one after the other on one connection.
net::awaitable<void> LoginWorker(int index, std::string prefix, int count, Stats& stats) {
    int i = 0;
    try {
        auto ws = co_await Open(index);
        beast::flat_buffer buffer;
        for (; i < count; ++i) {
            co_await SendMessage(*ws, kLogin, LoginData(fmt::format("{}-{}", prefix, i)));
            Json answer = co_await ReadMessage(*ws, buffer);
            if (answer.value("err", "").empty())
                ++stats.loggedIn;
            else
                ++stats.failures;
        }
        co_await ws->async_close(websocket::close_code::normal, use_awaitable);
    } catch (const std::exception&) {
        // The logins this connection did not get to count as failed too.
        stats.failures += count - i;
    }
}

// A held session: logs in, then beats every 6 s, sends preferences every `prefsEvery` and, for one
// session in ten, a reward card with each beat.
net::awaitable<void> HeldSession(int index, int sessions, Stats& stats,
                                 const std::atomic<Clock::rep>& start) {
    try {
        auto ws = co_await Open(index);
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
        const std::chrono::seconds prefsEvery(EnvInt("PINVALE_LOAD_PREFS_EVERY", 5));
        // Preference batches are spread over their own period, so that they come at an even rate.
        const int64_t prefsMs = std::chrono::milliseconds(prefsEvery).count();
        auto nextPrefs =
            prefsMs > 0 ? startBeats + std::chrono::milliseconds(index * prefsMs / sessions + prefsMs / 2)
                        : Clock::time_point::max();
        int64_t dataVer = 0;
        while (!stats.stop) {
            auto wake = std::min(nextBeat, nextPrefs);
            timer.expires_at(wake);
            co_await timer.async_wait(use_awaitable);
            if (stats.stop) break;
            if (Clock::now() >= nextPrefs) {
                co_await SendMessage(*ws, kPreferences, PrefsData(++dataVer));
                nextPrefs += prefsEvery;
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
        auto ws = co_await Open(index);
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

// The heartbeat's frame as the client sends it: the echo peer gets messages of its size.
size_t HeartbeatFrameSize() {
    return P::ProtoEnvelope::EncodeBinary(kHeartbeat, Json{{"type", kHeartbeat}, {"data", Json()}}.dump(),
                                          kPackage)
        .size();
}

// Closed loop on the echo peer: a message of the heartbeat's size, its echo, the next message.
net::awaitable<void> EchoLoop(int index, std::vector<uint8_t> message, Stats& stats) {
    try {
        auto ws = co_await Open(index, gEchoPeer.port);
        ++stats.loggedIn;
        beast::flat_buffer buffer;
        while (!stats.stop) {
            co_await ws->async_write(net::buffer(message), use_awaitable);
            buffer.clear();
            co_await ws->async_read(buffer, use_awaitable);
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
    // Each run names devices of its own: a repetition would otherwise log the same accounts in again.
    static int run = 0;
    for (auto _ : state) {
        ++run;
        Stats stats;
        auto start = Clock::now();
        double cpuBefore = ServerCpuSeconds(), dbBefore = DatabaseCpuSeconds();
        {
            LoadPool pool(6);
            for (int w = 0; w < workers; ++w)
                pool.Spawn(LoginWorker(w, fmt::format("new-{}-{}-{}", getpid(), run, w), perWorker, stats));
            WaitUntil([&] { return stats.loggedIn + stats.failures >= workers * perWorker; },
                      std::chrono::seconds(120));
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["logins_per_s"] = static_cast<double>(stats.loggedIn) / seconds;
        state.counters["server_cpu_us_per_login"] = (ServerCpuSeconds() - cpuBefore) * 1e6 /
                                                    static_cast<double>(std::max<int64_t>(1, stats.loggedIn));
        if (gPostmaster > 0)
            state.counters["db_cpu_us_per_login"] = (DatabaseCpuSeconds() - dbBefore) * 1e6 /
                                                    static_cast<double>(std::max<int64_t>(1, stats.loggedIn));
        state.counters["failures"] = static_cast<double>(stats.failures);
        state.counters["load_avg"] = LoadAverage();
        gFailures += stats.failures;
    }
}

struct ClosedLoopFigures {
    double roundTripsPerSecond = 0;
    double cpuMicrosPerRoundTrip = 0;
    int64_t failures = 0;
};

// `sessions` closed loops of `loop(index, stats)` for 5 s, with the CPU time `cpu()` spent meanwhile.
template <class Loop, class Cpu> ClosedLoopFigures RunClosedLoop(int sessions, Loop loop, Cpu cpu) {
    Stats stats;
    LoadPool pool(6);
    for (int i = 0; i < sessions; ++i)
        pool.Spawn(loop(i, stats));
    WaitUntil([&] { return stats.loggedIn + stats.failures >= sessions; }, std::chrono::seconds(60));
    int64_t before = stats.roundTrips;
    double cpuBefore = cpu();
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int64_t done = stats.roundTrips - before;
    double used = cpu() - cpuBefore;
    stats.stop = true;
    WaitUntil([&] { return false; }, std::chrono::seconds(1));
    return {static_cast<double>(done) / seconds, used * 1e6 / static_cast<double>(std::max<int64_t>(1, done)),
            stats.failures};
}

// Heartbeats on the game server, then (when it runs) the same closed loop of messages of the
// heartbeat's size on the echo peer: the pair share the machine's load of the moment.
void BM_HeartbeatRoundTrips(benchmark::State& state) {
    const int sessions = 512;
    for (auto _ : state) {
        auto server = RunClosedLoop(sessions, BeatLoop, ServerCpuSeconds);
        state.SetIterationTime(5);
        state.counters["round_trips_per_s"] = server.roundTripsPerSecond;
        state.counters["server_cpu_us_per_beat"] = server.cpuMicrosPerRoundTrip;
        state.counters["failures"] = static_cast<double>(server.failures);
        state.counters["load_avg"] = LoadAverage();
        gFailures += server.failures;
        if (gEchoPeer.pid <= 0) continue;
        std::vector<uint8_t> message(HeartbeatFrameSize(), 0x5a);
        auto peer = RunClosedLoop(
            sessions, [&](int i, Stats& stats) { return EchoLoop(i, message, stats); },
            [] { return CpuSeconds(gEchoPeer.pid); });
        state.counters["peer_round_trips_per_s"] = peer.roundTripsPerSecond;
        state.counters["peer_cpu_us_per_msg"] = peer.cpuMicrosPerRoundTrip;
        state.counters["cpu_ratio"] = server.cpuMicrosPerRoundTrip / peer.cpuMicrosPerRoundTrip;
        state.counters["message_bytes"] = static_cast<double>(message.size());
        gFailures += peer.failures;
    }
}

// Pipe I/O of whole values between the bench and its client processes.
template <class T> void Put(int fd, const T* data, size_t count) {
    const char* p = reinterpret_cast<const char*>(data);
    size_t left = sizeof(T) * count;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n <= 0) _exit(2);
        p += n;
        left -= static_cast<size_t>(n);
    }
}
template <class T> bool Get(int fd, T* data, size_t count) {
    char* p = reinterpret_cast<char*>(data);
    size_t left = sizeof(T) * count;
    while (left > 0) {
        ssize_t n = read(fd, p, left);
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// One client process of the held-session run: the sessions whose index is `part` mod `parts`.
// Reports its logged-in count when all are in, waits for the common start time, holds the
// sessions for `measured`, then reports its failures and latencies.
[[noreturn]] void RunClients(int part, int parts, int sessions, std::chrono::seconds measured, int toBench,
                             int fromBench) {
    Stats stats;
    std::atomic<Clock::rep> start{0};
    {
        LoadPool pool(std::max(2, 12 / parts));
        int mine = 0;
        // Connect in waves so that the listen backlog is never overrun.
        for (int i = part; i < sessions; i += parts, ++mine) {
            WaitUntil([&] { return stats.loggedIn + stats.failures > mine - 400; }, std::chrono::seconds(30));
            pool.Spawn(HeldSession(i, sessions, stats, start));
        }
        WaitUntil([&] { return stats.loggedIn + stats.failures >= mine; }, std::chrono::seconds(300));
        int64_t in = stats.loggedIn;
        Put(toBench, &in, 1);
        Clock::rep startRep = 0;
        if (!Get(fromBench, &startRep, 1)) _exit(3);
        start = startRep;
        std::this_thread::sleep_until(Clock::time_point(Clock::duration(startRep)) + measured);
        stats.stop = true;
        std::lock_guard lock(stats.mutex);
        int64_t failures = stats.failures, count = static_cast<int64_t>(stats.latenciesMs.size());
        Put(toBench, &failures, 1);
        Put(toBench, &count, 1);
        Put(toBench, stats.latenciesMs.data(), stats.latenciesMs.size());
    }
    _exit(0);
}

void BM_HeldSessions(benchmark::State& state) {
    const int sessions = EnvInt("PINVALE_LOAD_SESSIONS", 10000);
    const int parts = (sessions + kSessionsPerClientProcess - 1) / kSessionsPerClientProcess;
    const auto measured = std::chrono::seconds(18);
    for (auto _ : state) {
        int64_t rssBefore = ServerRssKb();
        struct Client {
            pid_t pid;
            int from, to;
        };
        std::vector<Client> clients;
        for (int part = 0; part < parts; ++part) {
            int up[2], down[2];
            if (pipe(up) != 0 || pipe(down) != 0) throw std::runtime_error("pipe");
            pid_t pid = fork();
            if (pid == 0) {
                close(up[0]);
                close(down[1]);
                RunClients(part, parts, sessions, measured, up[1], down[0]);
            }
            close(up[1]);
            close(down[0]);
            clients.push_back({pid, up[0], down[1]});
        }
        int64_t loggedIn = 0, failures = 0;
        for (auto& c : clients) {
            int64_t in = 0;
            Get(c.from, &in, 1);
            loggedIn += in;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int64_t rssIdle = ServerRssKb();
        Clock::rep start = (Clock::now() + std::chrono::milliseconds(300)).time_since_epoch().count();
        for (auto& c : clients)
            Put(c.to, &start, 1);
        const double dbBefore = DatabaseCpuSeconds();
        std::vector<double> latencies;
        bool dbRead = false;
        double dbCores = 0;
        for (auto& c : clients) {
            if (!dbRead) {
                // Read when the first client reports, at the end of the measured time.
                std::this_thread::sleep_until(Clock::time_point(Clock::duration(start)) + measured);
                dbCores = (DatabaseCpuSeconds() - dbBefore) / std::chrono::duration<double>(measured).count();
                dbRead = true;
            }
            int64_t f = 0, count = 0;
            if (Get(c.from, &f, 1) && Get(c.from, &count, 1)) {
                std::vector<double> part(static_cast<size_t>(count));
                if (Get(c.from, part.data(), part.size()))
                    latencies.insert(latencies.end(), part.begin(), part.end());
            }
            failures += f;
            close(c.from);
            close(c.to);
            waitpid(c.pid, nullptr, 0);
        }
        state.SetIterationTime(std::chrono::duration<double>(measured).count());
        state.counters["sessions"] = static_cast<double>(loggedIn);
        state.counters["idle_bytes_per_session"] = static_cast<double>(rssIdle - rssBefore) * 1024.0 /
                                                   static_cast<double>(std::max<int64_t>(1, loggedIn));
        state.counters["beats"] = static_cast<double>(latencies.size());
        state.counters["p50_ms"] = Percentile(latencies, 0.50);
        state.counters["p99_ms"] = Percentile(latencies, 0.99);
        if (gPostmaster > 0) state.counters["db_cpu_cores"] = dbCores;
        state.counters["failures"] = static_cast<double>(failures);
        state.counters["load_avg"] = LoadAverage();
        gFailures += failures;
    }
}

} // namespace

BENCHMARK(BM_NewAccountLogins)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeartbeatRoundTrips)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeldSessions)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    RaiseFileLimit();
    const int processes = std::max(1, EnvInt("PINVALE_LOAD_PROCESSES", 1));
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    gRunDir = std::filesystem::temp_directory_path() / fmt::format("pinvale-load-{}", getpid());
    std::filesystem::create_directories(gRunDir);
    // A throwaway PostgreSQL server for the run, stopped when main returns.
    std::unique_ptr<TestSupport::PostgresServer> postgres;
    std::string storageLines;
    if (const char* store = std::getenv("PINVALE_LOAD_STORE");
        store && std::string_view(store) == "postgres") {
        postgres = std::make_unique<TestSupport::PostgresServer>();
        std::ifstream pidFile(std::filesystem::path(postgres->Query("SHOW data_directory")) /
                              "postmaster.pid");
        pidFile >> gPostmaster;
        storageLines = fmt::format("kind = \"postgres\"\nurl = \"{}\"\npool_size = {}\n",
                                   postgres->NewDatabase(), EnvInt("PINVALE_LOAD_POOL", 16));
    } else if (processes > 1) {
        std::fprintf(stderr, "several server processes need PINVALE_LOAD_STORE=postgres\n");
        return 1;
    }
    // Half the cores serve, half load; split among the processes.
    const int threads = EnvInt("PINVALE_LOAD_THREADS", std::max(2, cores / 2 / processes));
    for (int i = 0; i < processes; ++i)
        gServers.push_back(StartServer(i, threads, storageLines));
    gEchoPeer = StartEchoPeer();
    P::EncryptConst::Set("Pv7kQ2mN9xR4tB6w", "Lc3hZ8dF1jS5vY0e");
    std::printf("store: %s, %d server process(es) of %d threads, %d cores, run folder %s\n",
                postgres ? "postgres" : "sqlite", processes, threads, cores, gRunDir.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopServers();
    if (gFailures == 0)
        std::filesystem::remove_all(gRunDir);
    else
        std::printf("%lld failures: the servers' logs are in %s\n", static_cast<long long>(gFailures),
                    gRunDir.c_str());
    return 0;
}
