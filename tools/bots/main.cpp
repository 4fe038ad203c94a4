// pinvale-bots: a fleet of real game clients against one server. Each bot is a `pinvale` process
// (headless, stepped at the wall clock's pace) with its own data folder, so its own install and
// device id, playing the script console's `play` player: swipes, upgrades, lanes, level-ups, the
// boost offers, the reward cards and a cash-out when one is allowed. It prints a progress line
// while they run and, at the end, what they did, how long their requests waited, what the server
// spent (when it started the server) and whether the server's accounts equal the bots' own.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Bot {
    int index = 0;
    pid_t pid = -1;
    fs::path dir;
    std::string server;
    int exitCode = -1;
    long maxRssKiB = 0;
};

pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failed));
    return pid;
}

// User plus system CPU seconds of a running process, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The server this driver starts: `serve --config FILE --data-dir DIR`, its plain port read from
// its first line.
struct LocalServer {
    pid_t pid = -1;
    int port = 0;
    fs::path log;

    void Start(const std::string& exe, const std::string& config, const fs::path& dataDir) {
        log = dataDir / "server.log";
        fs::create_directories(dataDir);
        pid = Spawn({exe, "serve", "--config", config, "--data-dir", dataDir.string()},
                    dataDir / "server.out", log);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            std::ifstream in(dataDir / "server.out");
            std::string line;
            if (std::getline(in, line)) {
                const auto at = line.find("plain=");
                if (at != std::string::npos) {
                    port = std::stoi(line.substr(at + 6));
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("the server did not report its port; see " + log.string());
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
};

std::optional<nlohmann::json> LastState(const fs::path& out) {
    std::ifstream in(out);
    std::optional<nlohmann::json> last;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"ad\"", 0) == 0) try {
                last = nlohmann::json::parse(line);
            } catch (const nlohmann::json::exception&) {
            }
    return last;
}

int ErrorLines(const fs::path& err, std::vector<std::string>& samples) {
    std::ifstream in(err);
    int errors = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("[Error]") != std::string::npos || line.rfind("pinvale:", 0) == 0) {
            ++errors;
            if (samples.size() < 5) samples.push_back(line.substr(0, 200));
        }
    return errors;
}

double Percentile(std::vector<float> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

// Balance (dollars) and preferences version as the server keeps them, from `admin account`.
std::optional<std::pair<double, long>> ServerAccount(const std::string& exe, const std::string& config,
                                                     const fs::path& dataDir, const std::string& uid,
                                                     const fs::path& scratch) {
    std::vector<std::string> args{exe, "admin", "--config", config};
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    args.push_back("account");
    args.push_back(uid);
    const pid_t pid = Spawn(args, scratch, scratch.string() + ".err");
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(scratch);
    std::optional<double> balance;
    std::optional<long> version;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("spec_coin\t", 0) == 0) balance = std::stod(line.substr(10));
        if (line.rfind("data_ver\t", 0) == 0) version = std::stol(line.substr(9));
    }
    if (!balance || !version) return std::nullopt;
    return std::make_pair(*balance, *version);
}

volatile std::sig_atomic_t stopping = 0;
void OnStop(int) {
    stopping = 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Runs N headless pinvale clients against one game server and sums up what they did.",
                 "pinvale-bots"};
    int count = 10;
    double seconds = 60;
    double ramp = 10;
    std::vector<std::string> servers;
    std::string serverConfig;
    std::string serverDataDir;
    std::string pinvale = "pinvale";
    std::string serverExe = "pinvale-server";
    std::string work = "/tmp/pinvale-bots";
    std::string assets;
    cli.add_option("--bots", count, "How many clients")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "How long each plays (wall clock)")->check(CLI::PositiveNumber);
    cli.add_option("--ramp", ramp, "Seconds over which the clients are started")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--server", servers,
                   "Game server URL (repeatable: the bots take them in turn); default: start one with "
                   "--server-config");
    cli.add_option("--server-config", serverConfig,
                   "Start `pinvale-server serve` with these settings (its plain listener), measure its CPU, "
                   "and compare its accounts with the bots'; with --server, only the comparison");
    cli.add_option("--server-data-dir", serverDataDir,
                   "The started server's data folder (default: WORK/server)");
    cli.add_option("--pinvale", pinvale, "The game's executable");
    cli.add_option("--pinvale-server", serverExe, "The server's executable");
    cli.add_option("--assets", assets, "The game's packaged data folder (passed on)");
    cli.add_option("--work", work, "Folder of the bots' data folders and logs (emptied first)");
    CLI11_PARSE(cli, argc, argv);
    if (servers.empty() && serverConfig.empty()) {
        std::cerr << "pinvale-bots: give --server URL or --server-config FILE\n";
        return 2;
    }

    const fs::path root(work);
    // Only an earlier fleet's folder is emptied, never a folder of something else.
    if (fs::exists(root) && !fs::is_empty(root) && !fs::exists(root / "bot.txt")) {
        std::cerr << "pinvale-bots: " << root << " is not empty and holds no earlier run\n";
        return 2;
    }
    fs::remove_all(root);
    fs::create_directories(root);
    {
        std::ofstream script(root / "bot.txt");
        script << "# what each bot plays\nads complete\nplay " << seconds << "\nsync\nstate\n";
    }
    LocalServer local;
    fs::path localData;
    if (servers.empty()) {
        localData = serverDataDir.empty() ? root / "server" : fs::path(serverDataDir);
        local.Start(serverExe, serverConfig, localData);
        servers.push_back("ws://127.0.0.1:" + std::to_string(local.port) + "/8056/");
    }
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);

    std::vector<Bot> bots(static_cast<std::size_t>(count));
    const auto begin = Clock::now();
    const double serverCpuAtStart = local.pid > 0 ? CpuSeconds(local.pid) : 0;
    long serverPeakKiB = 0;
    std::size_t started = 0, running = 0, finished = 0;
    auto nextProgress = begin;
    while ((finished < bots.size() || started < bots.size()) && !stopping) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        // Started evenly over the ramp, as players arrive.
        while (started < bots.size() && (ramp <= 0 || elapsed >= ramp * static_cast<double>(started) /
                                                                     static_cast<double>(bots.size()))) {
            Bot& bot = bots[started];
            bot.index = static_cast<int>(started);
            bot.dir = root / ("bot-" + std::to_string(started));
            bot.server = servers[started % servers.size()];
            fs::create_directories(bot.dir);
            std::vector<std::string> args{pinvale,
                                          "--headless",
                                          "--realtime",
                                          "--script",
                                          (root / "bot.txt").string(),
                                          "--server",
                                          bot.server,
                                          "--data-dir",
                                          (bot.dir / "data").string(),
                                          "--log-level",
                                          "warning"};
            if (!assets.empty()) {
                args.push_back("--assets");
                args.push_back(assets);
            }
            bot.pid = Spawn(args, bot.dir / "out.txt", bot.dir / "err.txt");
            ++started;
            ++running;
        }
        int status = 0;
        rusage usage{};
        while (true) {
            const pid_t done = wait4(-1, &status, WNOHANG, &usage);
            if (done <= 0) break;
            for (Bot& bot : bots)
                if (bot.pid == done) {
                    bot.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    bot.maxRssKiB = usage.ru_maxrss;
                    bot.pid = -1;
                    ++finished;
                    --running;
                }
        }
        if (local.pid > 0) serverPeakKiB = std::max(serverPeakKiB, ResidentKiB(local.pid));
        if (Clock::now() >= nextProgress) {
            long botKiB = 0;
            for (const Bot& bot : bots)
                if (bot.pid > 0) botKiB += ResidentKiB(bot.pid);
            std::cout << "pinvale-bots: " << static_cast<int>(elapsed) << " s, " << running << " running, "
                      << finished << " finished of " << bots.size();
            if (running > 0) std::cout << ", " << botKiB / static_cast<long>(running) / 1024 << " MiB a bot";
            if (local.pid > 0)
                std::cout << ", server CPU " << (CpuSeconds(local.pid) - serverCpuAtStart) << " s, "
                          << serverPeakKiB / 1024 << " MiB";
            std::cout << std::endl;
            nextProgress += std::chrono::seconds(5);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (stopping)
        for (Bot& bot : bots)
            if (bot.pid > 0) {
                kill(bot.pid, SIGTERM);
                int status = 0;
                rusage usage{};
                wait4(bot.pid, &status, 0, &usage);
                bot.maxRssKiB = usage.ru_maxrss;
                bot.exitCode = 128 + SIGTERM;
            }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const double serverCpu = local.pid > 0 ? CpuSeconds(local.pid) - serverCpuAtStart : 0;

    // What the bots say.
    std::uint64_t logins = 0, sent = 0, received = 0;
    long cards = 0, redemptions = 0, errors = 0, failedBots = 0, disagreeing = 0, mismatched = 0,
         unchecked = 0;
    double clientDollars = 0, serverDollars = 0;
    std::vector<float> waits;
    std::vector<long> rss;
    std::vector<std::string> samples;
    for (const Bot& bot : bots) {
        rss.push_back(bot.maxRssKiB);
        errors += ErrorLines(bot.dir / "err.txt", samples);
        const auto state = LastState(bot.dir / "out.txt");
        if (bot.exitCode != 0 || !state) {
            ++failedBots;
            if (samples.size() < 5)
                samples.push_back("bot " + std::to_string(bot.index) + " exit " +
                                  std::to_string(bot.exitCode) + (state ? "" : ", no state line"));
            if (!state) continue;
        }
        const nlohmann::json& net = (*state)["net"];
        const nlohmann::json& cash = (*state)["cash"];
        if (net.is_object()) {
            logins += net["logins"].get<std::uint64_t>();
            sent += net["sent"].get<std::uint64_t>();
            received += net["received"].get<std::uint64_t>();
            for (float w : net["waitsMs"])
                waits.push_back(w);
        }
        cards += cash["cardsTotal"].get<long>();
        for (const auto& row : cash["redeemRows"])
            if (row["redeemed"].get<bool>()) ++redemptions;
        clientDollars += cash["balance"].get<double>();
        if (cash["balance"] != cash["serverBalance"]) ++disagreeing;
        if (!serverConfig.empty() && net.is_object()) {
            const auto account = ServerAccount(serverExe, serverConfig, localData,
                                               net["uid"].get<std::string>(), bot.dir / "account.txt");
            if (!account) {
                ++unchecked;
                continue;
            }
            serverDollars += account->first;
            if (std::llround(account->first * 100) != std::llround(cash["balance"].get<double>() * 100))
                ++mismatched;
        }
    }
    local.Stop();
    std::sort(rss.begin(), rss.end());
    std::printf("pinvale-bots: %d bots, %.0f s each, over %.0f s against %s%s\n", count, seconds, wall,
                servers.front().c_str(), servers.size() > 1 ? " and more" : "");
    std::printf("  logins %llu, messages sent %llu, received %llu, cards %ld, redemptions %ld\n",
                static_cast<unsigned long long>(logins), static_cast<unsigned long long>(sent),
                static_cast<unsigned long long>(received), cards, redemptions);
    std::printf("  errors %ld (logged), bots failed %ld, client and last server value differ on %ld\n",
                errors, failedBots, disagreeing);
    std::printf("  replies waited for: %zu, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", waits.size(),
                Percentile(waits, 0.50), Percentile(waits, 0.99),
                waits.empty() ? 0.0 : Percentile(waits, 1.0));
    if (!rss.empty())
        std::printf("  memory a bot (peak resident): median %ld MiB, max %ld MiB\n",
                    rss[rss.size() / 2] / 1024, rss.back() / 1024);
    if (serverCpu > 0)
        std::printf("  server CPU %.1f s in %.0f s: %.2f%% of a core, %.3f%% a bot; peak resident %ld MiB\n",
                    serverCpu, wall, 100.0 * serverCpu / wall, 100.0 * serverCpu / wall / count,
                    serverPeakKiB / 1024);
    if (!serverConfig.empty())
        std::printf("  balances: bots $%.2f, server $%.2f; accounts that differ %ld, not found %ld\n",
                    clientDollars, serverDollars, mismatched, unchecked);
    for (const std::string& s : samples)
        std::printf("  e.g. %s\n", s.c_str());
    const bool clean =
        errors == 0 && failedBots == 0 && disagreeing == 0 && mismatched == 0 && unchecked == 0;
    return clean ? 0 : 1;
}
