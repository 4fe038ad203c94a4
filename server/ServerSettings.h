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
};

struct CountryRule {
    std::string prefix; // "203.0.113.0/24" or "2001:db8::/32"
    std::string country;
};

struct ServerSettings {
    std::vector<ListenerSettings> listeners;
    int threads = 0; // 0: the core count
    std::string publicHost = "127.0.0.1";
    int maxSessions = 20000;
    int idleTimeout = 60;

    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    bool generateCertIfMissing = false;

    std::filesystem::path dataDir = "pinvale-server-data";
    std::filesystem::path database; // resolved: dataDir / "pinvale.db" by default
    bool synchronousFull = false;   // NORMAL already survives a killed process; FULL also power loss
    enum class StoreKind { Sqlite, Postgres } storeKind = StoreKind::Sqlite;
    std::string postgresUrl; // libpq connection string or URL, built from the parts when not given
    int poolSize = 8;        // PostgreSQL connections (and writer threads) of one process

    std::string packageId;
    std::string aesKey;
    std::string aesIv;
    int minVerCode = 0;
    int loginBurst = 5;
    int loginWindow = 10;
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
    // For a server inside the game: the settings of `serverToml` with a plain and a TLS listener on
    // 127.0.0.1 ephemeral ports, the database and a generated certificate under `dataDir`.
    static ServerSettings ForEmbedding(const std::filesystem::path& serverToml,
                                       const std::filesystem::path& dataDir);
};

// "UTC", "UTC+08:00", "+05:30", "-03:00" -> offset in seconds; throws on anything else.
int ParseTimezoneOffset(std::string_view text);

} // namespace Server
