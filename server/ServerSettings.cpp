/*
 * Turns the text of server.toml into a checked ServerSettings, or throws at the first bad value
 * with the key in the message. LoadFile reads the file and passes its folder to Parse, which walks
 * the sections through small typed readers; the defaults in the struct serve as fallbacks for many
 * of the keys. Two base folders are kept apart: inputs resolve against the folder of the file, and
 * the database and certificate paths against data_dir. ForEmbedding and MoveDataDir work on
 * settings that are already parsed and run no checks of their own.
 */
#include "ServerSettings.h"

#include "ClientAddress.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <toml++/toml.h>

namespace Server {

namespace {

// Never returns, which is why callers may use a pointer or an optional right after the test that
// calls this.
[[noreturn]] void Bad(std::string_view key, std::string_view why) {
    throw std::runtime_error("server.toml: " + std::string(key) + ": " + std::string(why));
}

// An absent key gives the fallback, while a key that is present with an unusable type is an error,
// so a mistyped value cannot pass for the default. value<T>() allows lossless conversions:
// message_rate = 20 is an integer in TOML and still reads as a double.
template <typename T>
T Get(const toml::table& table, std::string_view section, std::string_view key, T fallback) {
    const toml::node* node = table.get(key);
    if (!node) return fallback;
    auto value = node->value<T>();
    if (!value) Bad(std::string(section) + "." + std::string(key), "wrong type");
    return *value;
}

// A missing section reads as an empty table, so that each of its keys falls back in Get. The table
// is static because a reference to it is returned; in the other case the reference points into
// root, which must outlive it.
const toml::table& Section(const toml::table& root, std::string_view name) {
    static const toml::table empty;
    const toml::node* node = root.get(name);
    if (!node) return empty;
    if (!node->is_table()) Bad(name, "must be a table");
    return *node->as_table();
}

// An integer setting of at least 1; `value` keeps its default when the key is absent.
void PositiveInt(const toml::table& table, std::string_view section, std::string_view key, int& value) {
    int64_t v = Get<int64_t>(table, section, key, value);
    // Compared in 64 bits before the cast, so that 3000000000 is refused here instead of being
    // narrowed to some other int.
    if (v < 1 || v > std::numeric_limits<int>::max())
        Bad(std::string(section) + "." + std::string(key), "must be a whole number of at least 1");
    value = static_cast<int>(v);
}

// Checks only that the node is an array of strings; whether a string is a real address is left to
// the caller, as Parse does for trusted_proxies.
std::vector<std::string> Addresses(const toml::node& node, const std::string& key) {
    const toml::array* arr = node.as_array();
    if (!arr) Bad(key, "must be an array of addresses");
    std::vector<std::string> out;
    for (const auto& item : *arr) {
        auto text = item.value<std::string>();
        if (!text) Bad(key, "must be an array of addresses");
        out.push_back(*text);
    }
    return out;
}

// An empty text stays an empty path rather than becoming the base folder; Parse relies on this to
// notice that game.tables or game.operation_config is missing. An absolute path ignores the base.
std::filesystem::path Resolve(const std::filesystem::path& base, const std::string& text) {
    if (text.empty()) return {};
    std::filesystem::path p(text);
    return p.is_absolute() ? p : base / p;
}

// AES takes a 16-byte block, so the IV has that length, and a key of 16 bytes means AES-128. The
// text is used byte for byte, with no hex or Base64 form, and a missing key arrives here as an
// empty string and fails the length test.
void CheckAesText(std::string_view key, const std::string& value) {
    if (value.size() != 16) Bad(key, "must be 16 ASCII characters");
    for (unsigned char c : value)
        if (c < 0x20 || c > 0x7e) Bad(key, "must be 16 ASCII characters");
}

} // namespace

// Strips an optional "UTC", then needs a sign, hours and optional minutes. "UTC-03:30" leaves
// "-03:30", so sign is -1, hours 3 and minutes 30, which gives -(10800 + 1800) = -12600. Plain
// "UTC" and an empty text both give 0.
int ParseTimezoneOffset(std::string_view text) {
    std::string_view rest = text;
    if (rest.starts_with("UTC")) rest.remove_prefix(3);
    if (rest.empty()) return 0;
    int sign = 0;
    if (rest[0] == '+') sign = 1;
    if (rest[0] == '-') sign = -1;
    if (sign == 0) throw std::runtime_error("bad time zone: " + std::string(text));
    rest.remove_prefix(1);
    int hours = 0, minutes = 0;
    auto colon = rest.find(':');
    // Without a colon substr takes all that is left, so "+8" is read as 8 hours and gives 28800.
    std::string_view h = rest.substr(0, colon);
    std::string_view m = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    auto parse = [&](std::string_view part, int& out) {
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // from_chars stops at the first character that is no digit, so the end pointer is compared
        // too: "08x" would otherwise count as 8. An empty part fails as well, which refuses
        // "+05:".
        if (ec != std::errc() || ptr != part.data() + part.size() || part.empty())
            throw std::runtime_error("bad time zone: " + std::string(text));
    };
    parse(h, hours);
    // Minutes are parsed only after a colon, because the empty part of "+08" would throw.
    if (colon != std::string_view::npos) parse(m, minutes);
    if (hours > 14 || minutes > 59) throw std::runtime_error("bad time zone: " + std::string(text));
    return sign * (hours * 3600 + minutes * 60);
}

ServerSettings ServerSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // Made absolute now, so that the input paths built from it still hold if the working directory
    // changes later. It also gives a bare file name a real parent folder.
    auto dir = std::filesystem::absolute(file).parent_path();
    return Parse(text.str(), dir);
}

// Changes paths only and touches no file on disk, so it has to run before anything opens the
// database or the certificate.
void ServerSettings::MoveDataDir(const std::filesystem::path& dir) {
    for (std::filesystem::path* file : {&database, &certFile, &keyFile}) {
        // Purely lexical: with data_dir "data", "data/tls/server.crt" becomes "tls/server.crt" and
        // lands under dir. From "/srv/data", "/srv/certs/a.crt" gives "../certs/a.crt", which
        // begins with ".." and is left alone; an absolute file against a relative data_dir gives
        // an empty path and also stays.
        const std::filesystem::path inside = file->lexically_relative(dataDir);
        if (!inside.empty() && *inside.begin() != "..") *file = dir / inside;
    }
    // Set last, since the loop measures each file against the old folder.
    dataDir = dir;
}

// The file has to pass every check of Parse first, even for values replaced here: one without a
// [[listener]] still throws. The database and certificate paths are overwritten even when the file
// gave absolute ones, and what is not assigned below stays as the file set it.
ServerSettings ServerSettings::ForEmbedding(const std::filesystem::path& serverToml,
                                            const std::filesystem::path& dataDir) {
    ServerSettings s = LoadFile(serverToml);
    // Plain first, then TLS; port 0 lets the system choose, so several embedded servers can run on
    // one machine.
    s.listeners = {ListenerSettings{"127.0.0.1", 0, false}, ListenerSettings{"127.0.0.1", 0, true}};
    s.publicHost = "127.0.0.1";
    s.threads = 2;
    s.dataDir = dataDir;
    s.database = dataDir / "pinvale.db";
    s.certFile = dataDir / "tls/server.crt";
    s.keyFile = dataDir / "tls/server.key";
    s.generateCertIfMissing = true;
    return s;
}

// Reads section by section into a local object, so a caller gets either complete settings or an
// exception. Some steps depend on earlier ones: data_dir comes before the paths below it, and
// console.enabled before live_figures. Keys that are not asked for are ignored, so a misspelt
// optional key leaves its default in force.
ServerSettings ServerSettings::Parse(std::string_view tomlText, const std::filesystem::path& configDir) {
    toml::table root;
    try {
        root = toml::parse(tomlText);
    } catch (const toml::parse_error& e) {
        // Rethrown with the same "server.toml: " prefix that Bad uses, so that syntax errors and
        // bad values read alike.
        throw std::runtime_error(std::string("server.toml: ") + std::string(e.description()));
    }
    ServerSettings s;

    const auto& server = Section(root, "server");
    s.threads = static_cast<int>(Get<int64_t>(server, "server", "threads", 0));
    s.publicHost = Get<std::string>(server, "server", "public_host", s.publicHost);
    s.maxSessions = static_cast<int>(Get<int64_t>(server, "server", "max_sessions", s.maxSessions));
    s.idleTimeout = static_cast<int>(Get<int64_t>(server, "server", "idle_timeout", s.idleTimeout));
    if (s.threads < 0) Bad("server.threads", "must not be negative");
    if (s.maxSessions < 1) Bad("server.max_sessions", "must be at least 1");
    if (s.idleTimeout < 1) Bad("server.idle_timeout", "must be at least 1");
    PositiveInt(server, "server", "max_connections", s.maxConnections);
    PositiveInt(server, "server", "max_unlogged_per_address", s.maxUnloggedPerAddress);
    PositiveInt(server, "server", "login_timeout", s.loginTimeout);
    s.maxQueuedBytes = Get<int64_t>(server, "server", "max_queued_bytes", s.maxQueuedBytes);
    if (s.maxQueuedBytes < 1024) Bad("server.max_queued_bytes", "must be at least 1024");
    PositiveInt(server, "server", "send_stall_timeout", s.sendStallTimeout);
    PositiveInt(server, "server", "accept_backoff_ms", s.acceptBackoffMs);
    s.socketSendBuffer = static_cast<int>(Get<int64_t>(server, "server", "socket_send_buffer", 0));
    if (s.socketSendBuffer < 0) Bad("server.socket_send_buffer", "must not be negative");
    s.messageRate = Get<double>(server, "server", "message_rate", s.messageRate);
    // Written as a negated comparison so that nan, which TOML allows as a float, is refused as
    // well.
    if (!(s.messageRate > 0)) Bad("server.message_rate", "must be above 0");
    PositiveInt(server, "server", "message_burst", s.messageBurst);
    PositiveInt(server, "server", "max_http_header_bytes", s.maxHttpHeaderBytes);
    s.readRate = Get<int64_t>(server, "server", "read_rate", s.readRate);
    if (s.readRate < 1024) Bad("server.read_rate", "must be at least 1024");
    s.readBurst = Get<int64_t>(server, "server", "read_burst", s.readBurst);
    if (s.readBurst < 128 * 1024) Bad("server.read_burst", "must be at least 131072 (two largest frames)");
    PositiveInt(server, "server", "http_idle_timeout", s.httpIdleTimeout);
    PositiveInt(server, "server", "max_http_body_bytes", s.maxHttpBodyBytes);

    PositiveInt(server, "server", "drain_timeout", s.drainTimeout);
    if (const toml::node* proxies = server.get("trusted_proxies")) {
        s.trustedProxies = Addresses(*proxies, "server.trusted_proxies");
        for (const auto& prefix : s.trustedProxies) {
            boost::system::error_code ec;
            // Without a slash find gives npos and substr returns the whole text, so a single
            // address takes the same path as a CIDR block.
            auto slash = prefix.find('/');
            auto net = boost::asio::ip::make_address(prefix.substr(0, slash), ec);
            if (ec || !AddressInPrefix(net, prefix))
                Bad("server.trusted_proxies", "\"" + prefix + "\" is not an address or CIDR block");
        }
    }

    const auto& metrics = Section(root, "metrics");
    // A given list replaces the loopback defaults instead of adding to them; an empty array
    // therefore allows no address.
    if (const toml::node* allow = metrics.get("allow")) s.metricsAllow = Addresses(*allow, "metrics.allow");
    s.metricsToken = Get<std::string>(metrics, "metrics", "token", s.metricsToken);

    if (const toml::node* list = root.get("listener")) {
        const toml::array* arr = list->as_array();
        if (!arr) Bad("listener", "must be an array of tables ([[listener]])");
        for (const auto& item : *arr) {
            const toml::table* t = item.as_table();
            if (!t) Bad("listener", "must be an array of tables ([[listener]])");
            ListenerSettings l;
            l.address = Get<std::string>(*t, "listener", "address", l.address);
            int64_t port = Get<int64_t>(*t, "listener", "port", 0);
            // Checked before the cast to 16 bits, which would turn 70000 into 4464.
            if (port < 0 || port > 65535) Bad("listener.port", "out of range");
            l.port = static_cast<uint16_t>(port);
            l.tls = Get<bool>(*t, "listener", "tls", false);
            l.proxyProtocol = Get<bool>(*t, "listener", "proxy_protocol", false);
            l.tlsTerminated = Get<bool>(*t, "listener", "tls_terminated", false);
            // The two exclude each other: tls means that this server ends TLS itself,
            // tls_terminated that a balancer already did.
            if (l.tls && l.tlsTerminated) Bad("listener.tls_terminated", "is for a plain listener");
            s.listeners.push_back(l);
        }
    }
    // Covers both an absent key and an empty array, since there is no default listener.
    if (s.listeners.empty()) Bad("listener", "at least one [[listener]] is needed");

    const auto& console = Section(root, "console");
    s.console.enabled = Get<bool>(console, "console", "enabled", s.console.enabled);
    s.console.address = Get<std::string>(console, "console", "address", s.console.address);
    int64_t consolePort = Get<int64_t>(console, "console", "port", 0);
    if (consolePort < 0 || consolePort > 65535) Bad("console.port", "out of range");
    s.console.port = static_cast<uint16_t>(consolePort);
    s.console.tls = Get<bool>(console, "console", "tls", s.console.tls);
    PositiveInt(console, "console", "session_minutes", s.console.sessionMinutes);
    PositiveInt(console, "console", "sample_seconds", s.console.sampleSeconds);
    // The fallback is the value of enabled read above, so enabled = true alone turns the figures
    // on, while an explicit live_figures wins either way.
    s.console.liveFigures = Get<bool>(console, "console", "live_figures", s.console.enabled);

    const auto& storage = Section(root, "storage");
    // Not resolved against configDir, so a relative data_dir stays relative to the working
    // directory. It has to be read before the database and certificate paths, which are built on
    // it.
    s.dataDir = Get<std::string>(storage, "storage", "data_dir", s.dataDir.string());
    s.database = Resolve(s.dataDir, Get<std::string>(storage, "storage", "database", "pinvale.db"));
    std::string sync = Get<std::string>(storage, "storage", "synchronous", "full");
    if (sync != "normal" && sync != "full") Bad("storage.synchronous", "must be \"normal\" or \"full\"");
    s.synchronousFull = sync == "full";
    std::string kind = Get<std::string>(storage, "storage", "kind", "sqlite");
    if (kind != "sqlite" && kind != "postgres") Bad("storage.kind", "must be \"sqlite\" or \"postgres\"");
    s.storeKind =
        kind == "postgres" ? ServerSettings::StoreKind::Postgres : ServerSettings::StoreKind::Sqlite;
    s.postgresUrl = Get<std::string>(storage, "storage", "url", "");
    // A given url wins and the separate parts are then not even read. Otherwise host "db", port
    // 5432 and password "a'b" become host='db' port='5432' password='a\'b'; a part left out is not
    // written, so libpq applies its own default.
    if (s.postgresUrl.empty()) {
        // The parts, quoted as libpq's key=value form wants.
        auto quote = [](const std::string& v) {
            std::string out = "'";
            for (char c : v) {
                // Inside libpq's single quotes a backslash and a quote each need a backslash
                // before them; without it, a password with a quote would end the value early.
                if (c == '\\' || c == '\'') out += '\\';
                out += c;
            }
            return out + "'";
        };
        for (const char* key : {"host", "port", "dbname", "user", "password"}) {
            std::string value;
            if (key == std::string_view("port")) {
                // The port is an integer in the file, unlike the other parts, so it is read as one
                // and turned into text; 0 or no value leaves it out.
                if (int64_t port = Get<int64_t>(storage, "storage", key, 0)) value = std::to_string(port);
            } else {
                value = Get<std::string>(storage, "storage", key, "");
            }
            if (!value.empty())
                s.postgresUrl += std::string(s.postgresUrl.empty() ? "" : " ") + key + "=" + quote(value);
        }
    }
    s.poolSize = static_cast<int>(Get<int64_t>(storage, "storage", "pool_size", s.poolSize));
    if (s.poolSize < 1 || s.poolSize > 256) Bad("storage.pool_size", "must be 1 to 256");
    PositiveInt(storage, "storage", "max_stored_json", s.maxStoredJson);
    PositiveInt(storage, "storage", "max_preferences_bytes", s.maxPreferencesBytes);
    PositiveInt(storage, "storage", "max_counter_names", s.maxCounterNames);
    PositiveInt(storage, "storage", "max_pushes_per_account", s.maxPushesPerAccount);
    PositiveInt(storage, "storage", "max_status_names", s.maxStatusNames);
    PositiveInt(storage, "storage", "max_event_names", s.maxEventNames);
    PositiveInt(storage, "storage", "event_retention_days", s.eventRetentionDays);

    const auto& tls = Section(root, "tls");
    // Certificate and key resolve under data_dir, not beside server.toml, because the server may
    // generate them and so has to write there.
    s.certFile = Resolve(s.dataDir, Get<std::string>(tls, "tls", "cert", "tls/server.crt"));
    s.keyFile = Resolve(s.dataDir, Get<std::string>(tls, "tls", "key", "tls/server.key"));
    s.generateCertIfMissing = Get<bool>(tls, "tls", "generate_if_missing", false);

    const auto& game = Section(root, "game");
    s.packageId = Get<std::string>(game, "game", "package_id", "");
    if (s.packageId.empty()) Bad("game.package_id", "missing");
    s.aesKey = Get<std::string>(game, "game", "aes_key", "");
    s.aesIv = Get<std::string>(game, "game", "aes_iv", "");
    CheckAesText("game.aes_key", s.aesKey);
    CheckAesText("game.aes_iv", s.aesIv);
    s.minVerCode = static_cast<int>(Get<int64_t>(game, "game", "min_ver_code", 0));
    s.loginBurst = static_cast<int>(Get<int64_t>(game, "game", "login_burst", s.loginBurst));
    s.loginWindow = static_cast<int>(Get<int64_t>(game, "game", "login_window", s.loginWindow));
    if (s.loginBurst < 1) Bad("game.login_burst", "must be at least 1");
    if (s.loginWindow < 1) Bad("game.login_window", "must be at least 1");
    PositiveInt(game, "game", "new_accounts_per_address", s.newAccountsPerAddress);
    PositiveInt(game, "game", "new_account_delay", s.newAccountDelay);
    PositiveInt(game, "game", "new_account_window", s.newAccountWindow);
    PositiveInt(game, "game", "invite_rewards_per_day", s.inviteRewardsPerDay);
    s.serverTimezone = Get<std::string>(game, "game", "server_timezone", s.serverTimezone);
    try {
        // Done at load time so that a bad zone stops the start; the text and the offset in seconds
        // are both kept. The parser's own exception is replaced by one that names the key.
        s.timezoneOffsetSeconds = ParseTimezoneOffset(s.serverTimezone);
    } catch (const std::exception&) {
        Bad("game.server_timezone", "\"UTC\" or a fixed offset such as \"UTC+08:00\"");
    }
    s.defaultCountry = Get<std::string>(game, "game", "default_country", s.defaultCountry);
    s.idp = Get<double>(game, "game", "IDP", s.idp);
    s.giftsSwitch = Get<bool>(game, "game", "gifts_switch", s.giftsSwitch);
    // An input, so it is relative to the folder of server.toml. An absent key gives an empty path,
    // which the next check reports as missing.
    s.tablesFile = Resolve(configDir, Get<std::string>(game, "game", "tables", ""));
    if (s.tablesFile.empty()) Bad("game.tables", "missing");
    s.tablesVersion = Get<std::string>(game, "game", "tables_version", "");
    if (s.tablesVersion.empty()) Bad("game.tables_version", "missing");
    for (char c : s.tablesVersion)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            Bad("game.tables_version", "letters, digits, '-' and '_' only");
    s.tablesRevision = static_cast<int>(Get<int64_t>(game, "game", "tables_revision", s.tablesRevision));
    s.operationConfigFile = Resolve(configDir, Get<std::string>(game, "game", "operation_config", ""));
    if (s.operationConfigFile.empty()) Bad("game.operation_config", "missing");

    if (const toml::node* list = root.get("country_by_address")) {
        const toml::array* arr = list->as_array();
        if (!arr) Bad("country_by_address", "must be an array of tables");
        for (const auto& item : *arr) {
            const toml::table* t = item.as_table();
            if (!t) Bad("country_by_address", "must be an array of tables");
            CountryRule rule{Get<std::string>(*t, "country_by_address", "prefix", ""),
                             Get<std::string>(*t, "country_by_address", "country", "")};
            // An absent key reads as an empty string, so this catches both missing and blank
            // values. Accepted rules keep the order of the file, and duplicates are not merged.
            if (rule.prefix.empty() || rule.country.empty())
                Bad("country_by_address", "each rule needs prefix and country");
            s.countryByAddress.push_back(rule);
        }
    }
    return s;
}

} // namespace Server
