#pragma once
// Everything server.toml sets. Inputs (tables, operation configuration) are read relative to the
// folder of server.toml; what the server writes (database, generated certificate) lives under
// data_dir, relative to the working directory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

struct ListenerSettings {
    std::string address = "127.0.0.1";
    uint16_t port = 0; // 0: an ephemeral port, reported by Server::Ports()
    bool tls = false;
    // Every connection starts with a PROXY protocol header (v1 or v2) from the load balancer;
    // the address it names is believed only from a peer in trusted_proxies.
    bool proxyProtocol = false;
    // A plain listener behind a balancer that ends TLS: its sessions speak as on a TLS listener
    // (text frames, the tables inline in the login answer).
    bool tlsTerminated = false;
};

// The operator's web console: its own listener, off unless [console] enabled = true; loopback
// unless the address says otherwise.
struct ConsoleSettings {
    bool enabled = false;
    std::string address = "127.0.0.1";
    uint16_t port = 0;       // 0: an ephemeral port, reported by GameServer::ConsolePort()
    bool tls = false;        // with the server's certificate; the session cookie is then Secure
    int sessionMinutes = 30; // an operator's session ends after this long without a request
    int sampleSeconds = 10;  // live figures of this process are written this often
    // Whether this process writes them: on with the console; a process without a console of its
    // own on a shared database sets it for the others' consoles to draw it.
    bool liveFigures = false;
};

struct CountryRule {
    std::string prefix; // "203.0.113.0/24" or "2001:db8::/32"
    std::string country;
};

struct ServerSettings {
    std::vector<ListenerSettings> listeners;
    ConsoleSettings console;
    int threads = 0; // 0: the core count
    std::string publicHost = "127.0.0.1";
    int maxSessions = 20000;
    int idleTimeout = 60;
    // Limits that keep one client from hurting the others; the defaults are far above what the
    // game sends (it beats every 6 s and sends a few messages a minute).
    int maxConnections = 30000;       // every open socket, also those still in TLS or the upgrade
    int maxUnloggedPerAddress = 64;   // connections of one address that have not logged in yet
    int loginTimeout = 10;            // seconds from the upgrade to a successful login
    int64_t maxQueuedBytes = 1 << 20; // a session's unsent answers; above it the session is not read
    int sendStallTimeout = 30;        // seconds a session may stay above max_queued_bytes
    int acceptBackoffMs = 200;        // pause of the accept loop after a failed accept
    int socketSendBuffer = 0;         // SO_SNDBUF of accepted sockets; 0 leaves the system's tuning
    double messageRate = 20;          // messages per second of a session, on average
    int messageBurst = 60;            // and at once
    // Bytes a connection may send, whatever the frames (pings, empty fragments): on average and at once.
    int64_t readRate = 64 * 1024;
    int64_t readBurst = 1 << 20;
    int httpIdleTimeout = 5; // seconds a kept-alive HTTP connection may wait for its next request
    int maxHttpHeaderBytes = 16 * 1024;
    int maxHttpBodyBytes = 64 * 1024;
    // Load balancers whose PROXY header or X-Forwarded-For / Forwarded is believed (addresses or
    // CIDR blocks); from any other peer a claimed address is ignored.
    std::vector<std::string> trustedProxies;
    // SIGTERM: sessions are asked to reconnect elsewhere and given this long to go.
    int drainTimeout = 10;

    // /metrics: served to these peer addresses, or to a request with "Authorization: Bearer TOKEN".
    std::vector<std::string> metricsAllow = {"127.0.0.1", "::1"};
    std::string metricsToken;

    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    bool generateCertIfMissing = false;

    std::filesystem::path dataDir = "pinvale-server-data";
    std::filesystem::path database; // resolved: dataDir / "pinvale.db" by default
    bool synchronousFull = true;    // FULL survives power loss; NORMAL only a killed process
    int maxStoredJson = 4096;       // an ad event or a push as stored
    int maxPreferencesBytes = 16384;
    int maxCounterNames = 100; // distinct counter names one account may create
    int maxPushesPerAccount = 50;
    int maxStatusNames = 50;     // distinct user status names per account
    int maxEventNames = 100;     // distinct user event names per account and day
    int eventRetentionDays = 90; // ad events, pushes, user events and daily counters
    enum class StoreKind { Sqlite, Postgres } storeKind = StoreKind::Sqlite;
    std::string postgresUrl; // libpq connection string or URL, built from the parts when not given
    int poolSize = 8;        // PostgreSQL connections (and writer threads) of one process

    std::string packageId;
    std::string aesKey;
    std::string aesIv;
    int minVerCode = 0;
    int loginBurst = 5;
    int loginWindow = 10;
    // New accounts of one address (an IPv6 /64): a burst, then a delay that doubles with each
    // account (up to a quarter of the window); a window without one restores the burst.
    int newAccountsPerAddress = 10;
    int newAccountDelay = 5;
    int newAccountWindow = 600;
    int inviteRewardsPerDay = 20; // rewarded invitations per inviter and server day
    std::string serverTimezone = "UTC";
    int timezoneOffsetSeconds = 0;
    std::string defaultCountry = "US";
    std::vector<CountryRule> countryByAddress;
    double idp = 0;
    bool giftsSwitch = true;

    std::filesystem::path tablesFile;
    std::string tablesVersion;
    int tablesRevision = 1;
    std::filesystem::path operationConfigFile;

    // Reads and checks a server.toml; throws std::runtime_error naming the bad key.
    static ServerSettings LoadFile(const std::filesystem::path& file);
    static ServerSettings Parse(std::string_view tomlText, const std::filesystem::path& configDir);
    // Puts what the server writes under `dir` in place of data_dir (`--data-dir`): the database
    // and the certificate files that lay under the old folder move with it.
    void MoveDataDir(const std::filesystem::path& dir);
    // For a server inside the game: the settings of `serverToml` with a plain and a TLS listener on
    // 127.0.0.1 ephemeral ports, the database and a generated certificate under `dataDir`.
    static ServerSettings ForEmbedding(const std::filesystem::path& serverToml,
                                       const std::filesystem::path& dataDir);
};

// "UTC", "UTC+08:00", "+05:30", "-03:00" -> offset in seconds; throws on anything else.
int ParseTimezoneOffset(std::string_view text);

} // namespace Server
