// pinvale-server: serve, gen-cert, admin.
#include "Admin.h"
#include "CertGenerator.h"
#include "OpenStore.h"
#include "PostgresImport.h"
#include "Server.h"
#include "ServerLog.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace {

Server::ServerSettings LoadSettings(const std::string& configFile, const std::string& dataDir) {
    auto settings = Server::ServerSettings::LoadFile(configFile);
    // A folder given on the command line wins over the file; an empty string leaves the file's
    // choice.
    if (!dataDir.empty()) settings.MoveDataDir(dataDir);
    return settings;
}

int Serve(const std::string& configFile, const std::string& dataDir) {
    auto settings = LoadSettings(configFile, dataDir);
    // Signals are taken by this thread alone: block them before the pool threads start.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads started later inherit this mask, and sigwait below needs the signals blocked:
    // otherwise the default action would end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Server::GameServer server(std::move(settings));
    server.Start();
    std::printf("pinvale-server listening plain=%u tls=%u\n", server.PlainPort(), server.TlsPort());
    // Into a pipe or a file stdout is buffered in blocks, so without the flush a program waiting
    // for the ports would not see them while the server runs.
    std::fflush(stdout);
    int received = 0;
    // Sleeps until one of the two signals comes; the shutdown then runs as ordinary code on this
    // thread, free of the limits of a signal handler.
    sigwait(&signals, &received);
    Server::ServerLog::Info("signal {}: shutting down", received);
    server.Stop();
    return 0;
}

// One line from standard input, not echoed when it is a terminal.
std::string ReadPassword() {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        // The prompt goes to stderr, so it does not mix with the command's result on stdout.
        std::cerr << "password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Clears echo alone: line editing, such as backspace, still works.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        // The terminal keeps its settings after the process ends, so echo has to be put back; the
        // line break stands in for the Enter that was not shown.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    // Input with Windows line ends leaves a carriage return: "abc\r" must give "abc", or the
    // stored hash would not match the password as typed later.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pinvale reference game server"};
    app.set_version_flag("--version", std::string("pinvale-server ") + PINVALE_VERSION);
    // Exactly one subcommand runs, so commands can share variables such as configFile, dataDir and
    // uid without one overwriting another's value.
    app.require_subcommand(1);

    std::string configFile = "server.toml";
    auto* serve = app.add_subcommand("serve", "Run the server until SIGINT or SIGTERM");
    serve->add_option("--config", configFile, "Settings file")->capture_default_str();
    std::string dataDir;
    serve->add_option("--data-dir", dataDir,
                      "Folder for what the server writes (default: [storage] data_dir)");

    std::string certDir;
    auto* genCert =
        app.add_subcommand("gen-cert", "Write a self-signed certificate and key for loopback tests");
    genCert->add_option("DIR", certDir, "Folder for server.crt and server.key")->required();

    auto* admin = app.add_subcommand("admin", "Work on the database, also while the server runs");
    admin->add_option("--config", configFile, "Settings file")->capture_default_str();
    admin->add_option("--data-dir", dataDir, "Folder of the database (default: [storage] data_dir)");
    admin->require_subcommand(1);
    // Numbers are read as text and parsed as decimal only.
    std::string statusFilter;
    auto* redemptions = admin->add_subcommand("redemptions", "List redemptions");
    redemptions->add_option("--status", statusFilter, "Only this status (0, 1, 2, -1, -2)");
    std::string redemptionId;
    struct StatusCommand {
        const char* name;
        const char* help;
        int status;
    };
    // Four commands with one form: each row becomes a subcommand below, and its status is what
    // SetStatus gets.
    const StatusCommand statusCommands[] = {{"approve", "Mark a redemption paid (status 1)", 1},
                                            {"reject", "Reject a redemption and refund it (status -2)", -2},
                                            {"violation", "Mark a redemption a violation (status -1)", -1},
                                            {"pending", "Mark a redemption pending (status 2)", 2}};
    // Pairs each subcommand with its status, so that after parsing the one that was given can be
    // found.
    std::vector<std::pair<CLI::App*, int>> statusApps;
    for (const auto& c : statusCommands) {
        auto* sub = admin->add_subcommand(c.name, c.help);
        sub->add_option("ID", redemptionId, "Redemption id")->required();
        statusApps.emplace_back(sub, c.status);
    }
    std::string uid;
    auto* account = admin->add_subcommand("account", "Show an account");
    account->add_option("UID", uid)->required();
    std::string onOff;
    auto* gifts = admin->add_subcommand("gifts-switch", "Turn cash rewards on or off for an account");
    gifts->add_option("UID", uid)->required();
    gifts->add_option("STATE", onOff)->required()->check(CLI::IsMember({"on", "off"}));
    double amount = 0;
    auto* grantCmd = admin->add_subcommand("grant", "Add to an account's balance (record \"admin\")");
    grantCmd->add_option("UID", uid)->required();
    grantCmd->add_option("AMOUNT", amount)->required();

    auto* operatorCmd = admin->add_subcommand("operator", "Console operators");
    operatorCmd->require_subcommand(1);
    std::string operatorName;
    auto* operatorAdd = operatorCmd->add_subcommand(
        "add", "Add a console operator or set a new password (read from standard input); lifts a lockout");
    operatorAdd->add_option("NAME", operatorName)->required();
    auto* freeze = admin->add_subcommand("freeze", "Refuse an account's cards and redemptions, or stop that");
    freeze->add_option("UID", uid)->required();
    freeze->add_option("STATE", onOff)->required()->check(CLI::IsMember({"on", "off"}));

    std::string targetUrl;
    auto* migrate = admin->add_subcommand(
        "migrate-to-postgres",
        "Copy the SQLite database named by the settings into an empty PostgreSQL database");
    migrate->add_option("--url", targetUrl,
                        "Target connection string (default: the settings' [storage] url)");

    // Returns from main on a parse error, and also for --help and --version, so the code below
    // sees complete arguments.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*serve) return Serve(configFile, dataDir);
        // Comes before the settings are loaded, so a certificate can be made with no settings
        // file.
        if (*genCert) {
            std::filesystem::path dir(certDir);
            Server::CertGenerator::Generate(dir / "server.crt", dir / "server.key");
            std::cout << "wrote " << (dir / "server.crt").string() << " and " << (dir / "server.key").string()
                      << "\n";
            return 0;
        }
        auto settings = LoadSettings(configFile, dataDir);
        // Handled before the store is opened: the import is given the database path and the target
        // and works from those.
        if (*migrate) {
            // --url wins, then the settings' url; with neither, the run ends with an error.
            if (targetUrl.empty()) targetUrl = settings.postgresUrl;
            if (targetUrl.empty())
                throw std::runtime_error("no PostgreSQL database: give --url or [storage] url");
            std::cout << Server::PostgresImport::Run(settings.database, targetUrl);
            return 0;
        }
        auto store = Server::OpenExistingStore(settings);
        Server::SystemClock clock;
        Server::Admin tool(*store, clock, settings.timezoneOffsetSeconds);
        std::string out;
        // An empty filter means no filter; it is kept as text because 0 is a status of its own.
        if (*redemptions)
            out = tool.Redemptions(
                statusFilter.empty()
                    ? std::nullopt
                    : std::optional<int>(static_cast<int>(Server::Admin::ParseNumber(statusFilter, true))));
        // At most one of these tests holds. The id is parsed inside the branch, since for the
        // other commands it is still empty.
        for (const auto& [sub, status] : statusApps)
            if (*sub) out = tool.SetStatus(Server::Admin::ParseNumber(redemptionId), status);
        if (*account) out = tool.AccountInfo(uid);
        if (*gifts) out = tool.GiftsSwitch(uid, onOff == "on");
        if (*grantCmd) out = tool.Grant(uid, amount);
        // The password is read here alone, so the other commands do not wait on standard input.
        if (*operatorAdd) out = tool.SetOperator(operatorName, ReadPassword());
        if (*freeze) out = tool.Freeze(uid, onOff == "on");
        // Printed after the command has returned; one that throws prints no result and exits with
        // 1.
        std::cout << out;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "pinvale-server: " << e.what() << "\n";
        return 1;
    }
}
