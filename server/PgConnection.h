#pragma once
// One libpq connection: statements prepared once per connection and every value sent as a text
// parameter. Errors throw PgError with the server's SQLSTATE, so the store can tell a conflict
// worth retrying from a lost connection and from a real fault.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace Server {

// Not derived from std::exception: the PostgreSQL classes catch it and pass on a
// std::runtime_error (or StoreUnavailable), so no caller outside them sees it. Being a plain
// struct also keeps it clear of the sanitiser's type checks, which misfire in a process that has
// run out of descriptors.
struct PgError {
    std::string message;
    std::string sqlState;
    bool connectionLost = false;

    // A serialisation failure or a deadlock: the transaction was rolled back and may run again.
    bool Retryable() const { return sqlState == "40001" || sqlState == "40P01"; }
    const char* what() const { return message.c_str(); }
};

// The rows of one statement.
class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult& operator=(PgResult&&) = delete;

    int Rows() const;
    // Rows an INSERT, UPDATE or DELETE changed.
    int Affected() const;
    bool IsNull(int row, int col) const;
    std::string Text(int row, int col) const;
    int64_t Int(int row, int col) const;

private:
    pg_result* result_;
};

using PgParam = std::optional<std::string>;

class PgConnection {
public:
    // Connects; throws PgError (connectionLost) when the database cannot be reached.
    // `applicationName` names the connection in the database's own view of its clients.
    explicit PgConnection(const std::string& url, std::string applicationName = "pinvale-server");
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool Healthy() const;
    // Connects again after the server went away; the prepared statements are prepared anew.
    void Reconnect();

    // Runs a statement without parameters (BEGIN, COMMIT, DDL; several may be joined with ';').
    void Exec(const std::string& sql);
    // Runs `sql` (a string literal: its address names the prepared statement) with parameters.
    PgResult Query(const char* sql, const std::vector<PgParam>& params);

    // Waits up to `timeoutMs` for notifications of the channels this connection listens to;
    // returns (channel, payload) pairs, empty on time-out.
    std::vector<std::pair<std::string, std::string>> WaitNotifications(int timeoutMs);
    pg_conn* Handle() { return conn_; }

private:
    [[noreturn]] void Fail(const std::string& what, pg_result* result);
    void Connect();

    std::string url_;
    std::string applicationName_;
    pg_conn* conn_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
};

} // namespace Server
