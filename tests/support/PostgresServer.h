#pragma once
// A throwaway PostgreSQL server for tests and benchmarks: initdb in a fresh folder, pg_ctl on a
// free loopback port (as the unprivileged user "nobody" when run as root, since the server
// refuses root), stopped and removed afterwards. A watchdog stops it too when the test process
// dies without cleaning up. The binaries are found under /usr/lib/postgresql/*/bin or in
// PINVALE_PG_BINDIR.
#include <filesystem>
#include <string>

namespace TestSupport {

class PostgresServer {
public:
    // Starts the server; throws std::runtime_error saying why when it cannot.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The one server of this test process, started on first use.
    static PostgresServer& Shared();

    // A new, empty database; its libpq connection string.
    std::string NewDatabase();
    // Restarts the server (fast shutdown: open connections are cut).
    void Restart();
    // Runs `sql` as the superuser on the maintenance database; the first value of its first row
    // (empty when there is none). For a test's own look at, or hand on, the server's sessions.
    std::string Query(const std::string& sql);
    int Port() const { return port_; }

private:
    void PgCtl(const std::string& args);
    std::string Run(const std::string& command, const std::string& what);

    std::filesystem::path bin_;
    std::filesystem::path dir_;
    std::string asUser_; // "runuser -u nobody -- " when root, else empty
    int port_ = 0;
    int databases_ = 0;
    int watchdog_ = 0;
};

} // namespace TestSupport
