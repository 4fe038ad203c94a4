/*
 * Runs a private PostgreSQL server through its own command-line tools and talks to it over libpq.
 * The constructor picks binaries, folder and port, then initialises and starts the server, and
 * forks a watchdog process that cleans up if the tests die first. Shell commands go through Run,
 * which throws with the end of the log on failure; PgCtl adds the server's options to them. Query
 * opens a connection of its own for each call, and NewDatabase builds on it.
 */
#include "support/PostgresServer.h"

#include "support/TempDir.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

std::filesystem::path FindBinDir() {
    if (const char* env = std::getenv("PINVALE_PG_BINDIR")) return env;
    std::filesystem::path best;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // throw below explains what to install. Paths compare as text, so of folders 15 and 16 the
    // latter wins.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(entry.path() / "bin/initdb") && entry.path() > best.parent_path())
            best = entry.path() / "bin";
    if (best.empty())
        throw std::runtime_error("PostgreSQL server binaries not found (no /usr/lib/postgresql/*/bin/initdb; "
                                 "install the postgresql package or set PINVALE_PG_BINDIR)");
    return best;
}

// Binds to port 0, left so by the zeroed address, which makes the kernel choose an unused port;
// getsockname then reads the choice back.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("no free loopback port for PostgreSQL");
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Keeps the last 2000 bytes, where the reason for a failure usually stands; a file that cannot be
// opened gives an empty string.
std::string Tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    return s.size() > 2000 ? s.substr(s.size() - 2000) : s;
}

} // namespace

PostgresServer::PostgresServer() : bin_(FindBinDir()), dir_(MakeTempDir("pinvale-pg")), port_(FreePort()) {
    if (::geteuid() == 0) {
        passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            throw std::runtime_error("running as root and there is no user \"nobody\" to run PostgreSQL");
        // Both folders must exist before the chown: initdb and the server run as "nobody" and have
        // to write there.
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "run");
        for (const auto& p : {dir_, dir_ / "data", dir_ / "run"})
            if (::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                throw std::runtime_error("cannot hand " + p.string() + " to the user \"nobody\"");
        asUser_ = "runuser -u nobody -- ";
    } else {
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "run");
    }
    std::filesystem::permissions(dir_ / "data", std::filesystem::perms::owner_all);
    Run(asUser_ + "'" + (bin_ / "initdb").string() + "' -D '" + (dir_ / "data").string() +
            "' -A trust -U pinvale -E UTF8 --locale=C --no-sync",
        "initdb");
    // The -w makes pg_ctl wait, for up to 30 seconds, until the server is up, so a constructed
    // object can be queried at once.
    PgCtl("start -w -t 30");
    // Stops the server when this process is gone, however it ended.
    const pid_t parent = ::getpid();
    // Put together before the fork, because building a string allocates memory, which the child
    // must not do.
    const std::string stop = asUser_ + "'" + (bin_ / "pg_ctl").string() + "' -D '" +
                             (dir_ / "data").string() + "' -m immediate stop >/dev/null 2>&1; rm -rf '" +
                             dir_.string() + "'";
    pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the parent may have other threads.
        ::setsid();
        ::closefrom(3);
        // Signal 0 delivers nothing and only tests whether the process still exists, so this loop
        // looks once a second until the parent is gone.
        while (::kill(parent, 0) == 0)
            ::sleep(1);
        ::execl("/bin/sh", "sh", "-c", stop.c_str(), static_cast<char*>(nullptr));
        ::_exit(0);
    }
    watchdog_ = child;
}

PostgresServer::~PostgresServer() {
    try {
        PgCtl("stop -m immediate -w");
    } catch (const std::exception&) {
    }
    // The watchdog has to go while this process still lives, or it would run its stop command
    // later; waitpid then reaps it so that no zombie stays behind.
    if (watchdog_ > 0) {
        ::kill(watchdog_, SIGKILL);
        ::waitpid(watchdog_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

PostgresServer& PostgresServer::Shared() {
    // Built by the first caller, even when several threads arrive together, and destroyed at
    // normal process exit, which stops the server.
    static PostgresServer server;
    return server;
}

// Runs the command in a shell and waits for it. The output goes to a log named after `what`, so a
// later run with the same name overwrites it.
std::string PostgresServer::Run(const std::string& command, const std::string& what) {
    auto log = dir_ / (what + ".log");
    std::string full = command + " >'" + log.string() + "' 2>&1";
    // Not std::system: the server that pg_ctl starts would inherit this process's sockets (the
    // test clients' among them) and keep them open after the tests close them.
    pid_t child = ::fork();
    if (child == 0) {
        ::closefrom(3);
        ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Stays -1 when fork fails, so that case throws below like a failed command.
    int rc = -1;
    if (child > 0) ::waitpid(child, &rc, 0);
    if (rc != 0)
        throw std::runtime_error("PostgreSQL " + what + " failed (exit " + std::to_string(rc) +
                                 "): " + command + "\n" + Tail(log));
    return Tail(log);
}

void PostgresServer::PgCtl(const std::string& args) {
    // Passed to the server through pg_ctl's -o. The durability settings are off for speed, since
    // the data need not survive a crash, and the socket goes into the run folder.
    std::string options = "-p " + std::to_string(port_) + " -k " + (dir_ / "run").string() +
                          " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                          " -c full_page_writes=off -c max_connections=300 -c shared_buffers=64MB";
    try {
        Run(asUser_ + "'" + (bin_ / "pg_ctl").string() + "' -D '" + (dir_ / "data").string() + "' -l '" +
                (dir_ / "server.log").string() + "' -o '" + options + "' " + args,
            "pg_ctl");
    } catch (const std::runtime_error& e) {
        // The server writes its own reasons for not starting to its log, so the end of that is
        // added to pg_ctl's output.
        throw std::runtime_error(std::string(e.what()) + "\nserver log:\n" + Tail(dir_ / "server.log"));
    }
}

void PostgresServer::Restart() {
    PgCtl("restart -m fast -w -t 30");
}

std::string PostgresServer::Query(const std::string& sql) {
    std::string base = "host=127.0.0.1 port=" + std::to_string(port_) + " user=pinvale";
    PGconn* conn = PQconnectdb((base + " dbname=postgres").c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the test PostgreSQL: " + why);
    }
    PGresult* r = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    // Message and value are copied out here because PQclear frees the memory they point into. An
    // SQL NULL comes back as an empty string too.
    std::string why = PQresultErrorMessage(r);
    std::string value = ok && PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("PostgreSQL: " + sql + ": " + why);
    return value;
}

std::string PostgresServer::NewDatabase() {
    // The third database of process 812 is t812_3: all lower case, so the name needs no quoting in
    // SQL.
    std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
    Query("CREATE DATABASE " + name);
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=pinvale dbname=" + name;
}

} // namespace TestSupport
