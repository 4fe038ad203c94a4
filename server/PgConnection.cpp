/*
 * Wraps libpq so that results free themselves and each failure becomes a PgError. Query prepares a
 * statement on its first use and runs it by name afterwards, while Exec sends plain SQL. Both hand
 * a bad result to Fail, which frees it and decides whether the connection counts as lost. Connect
 * serves the constructor and Reconnect alike.
 */
#include "PgConnection.h"

#include <charconv>
#include <libpq-fe.h>
#include <poll.h>
#include <utility>

namespace Server {

PgResult::~PgResult() {
    PQclear(result_);
}

int PgResult::Rows() const {
    return PQntuples(result_);
}

int PgResult::Affected() const {
    // libpq gives the count as text, and an empty string for statements that have none; that
    // leaves 0.
    const char* n = PQcmdTuples(result_);
    int value = 0;
    std::from_chars(n, n + std::char_traits<char>::length(n), value);
    return value;
}

bool PgResult::IsNull(int row, int col) const {
    return PQgetisnull(result_, row, col) != 0;
}

std::string PgResult::Text(int row, int col) const {
    return std::string(PQgetvalue(result_, row, col), static_cast<size_t>(PQgetlength(result_, row, col)));
}

int64_t PgResult::Int(int row, int col) const {
    const char* text = PQgetvalue(result_, row, col);
    // A NULL has length zero, so nothing is parsed and the result is 0. Callers that must tell
    // NULL from 0 ask IsNull first.
    int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result_, row, col), value);
    return value;
}

PgConnection::PgConnection(const std::string& url, std::string applicationName)
    : url_(url), applicationName_(std::move(applicationName)) {
    Connect();
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::Connect() {
    PQfinish(conn_);
    // Prepared statements live in the server's session and end with it, so the old names mean
    // nothing on a new connection.
    prepared_.clear();
    // The URL's own settings win over the short connect time-out given here.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"3", applicationName_.c_str(), url_.c_str(), nullptr};
    // The last argument makes libpq expand dbname as a connection string, whose settings override
    // the keys listed before it; dbname therefore stays last.
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        // A failed connection is still an allocation, and a constructor that throws runs no
        // destructor.
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError{"postgres: cannot connect: " + why, "08001", true};
    }
    // Notices (for instance "relation already exists, skipping") are not worth a log line each.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

bool PgConnection::Healthy() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void PgConnection::Reconnect() {
    Connect();
}

void PgConnection::Fail(const std::string& what, pg_result* result) {
    // The state and message belong to the result, so both are copied before PQclear. A null result
    // takes its message from the connection.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string sqlState = state ? state : "";
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    PQclear(result);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    // Class 08 is a connection failure; a broken socket reports no state at all.
    bool lost = PQstatus(conn_) != CONNECTION_OK || sqlState.rfind("08", 0) == 0 || sqlState == "57P01";
    throw PgError{"postgres: " + what + ": " + message, sqlState, lost};
}

void PgConnection::Exec(const std::string& sql) {
    pg_result* result = PQexec(conn_, sql.c_str());
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("exec", result);
    PQclear(result);
}

PgResult PgConnection::Query(const char* sql, const std::vector<PgParam>& params) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        // Names run s0, s1 and so on, unique within this connection because the map only grows
        // until the next Connect.
        std::string name = "s" + std::to_string(prepared_.size());
        pg_result* prep = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
        if (PQresultStatus(prep) != PGRES_COMMAND_OK) Fail("prepare", prep);
        PQclear(prep);
        it = prepared_.emplace(sql, std::move(name)).first;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    pg_result* result = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0);
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("query", result);
    return PgResult(result);
}

std::vector<std::pair<std::string, std::string>> PgConnection::WaitNotifications(int timeoutMs) {
    std::vector<std::pair<std::string, std::string>> out;
    auto drain = [&] {
        while (PGnotify* n = PQnotifies(conn_)) {
            out.emplace_back(n->relname, n->extra);
            PQfreemem(n);
        }
    };
    // Notifications may already sit in libpq's queue, read along with an earlier answer. Polling
    // the socket first would not see those and could wait the full time-out.
    drain();
    if (!out.empty()) return out;
    pollfd fd{PQsocket(conn_), POLLIN, 0};
    if (fd.fd < 0) throw PgError{"postgres: listener connection lost", "08006", true};
    // A time-out and an interrupted poll both return the empty list, and the caller simply calls
    // again.
    if (poll(&fd, 1, timeoutMs) <= 0) return out;
    if (!PQconsumeInput(conn_))
        throw PgError{std::string("postgres: listener: ") + PQerrorMessage(conn_), "08006", true};
    drain();
    return out;
}

} // namespace Server
