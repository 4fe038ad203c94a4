/*
 * Copies a SQLite game database into PostgreSQL row by row: both stores are opened first so that
 * each migrates its own schema, then a separate connection checks the target and fills it inside
 * one transaction. Each table's column list is taken from its SQLite cursor, so the INSERT follows
 * the source schema without a list kept here. Values travel as text, and the result is one line
 * per table with its name and row count.
 */
#include "PostgresImport.h"

#include "PgConnection.h"
#include "PgStore.h"
#include "SqliteStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace Server {

namespace {

// The names are pasted into the SQL unquoted, so they must stay plain identifiers fixed at compile
// time.
struct Table {
    const char* name;
    bool hasId; // an auto-numbered id column whose counter must move past the copied rows
};

// Parents before children, for the foreign keys.
constexpr Table kTables[] = {
    {"accounts", false},   {"devices", false},  {"preferences", false}, {"spec_coin_records", true},
    {"redemptions", true}, {"counters", false}, {"user_events", false}, {"user_status", false},
    {"ad_events", true},   {"pushes", true},    {"invites", false},     {"counter_names", false},
    {"operators", false},  {"audit", true},
};

} // namespace

std::string PostgresImport::Run(const std::filesystem::path& sqliteFile, const std::string& postgresUrl) try {
    if (!std::filesystem::exists(sqliteFile)) throw std::runtime_error("no database " + sqliteFile.string());
    // Opening both brings each to the latest schema, so their tables match.
    SqliteStore source(sqliteFile);
    { PgStore target(postgresUrl, 1); }
    PgConnection pg(postgresUrl);
    // Statements are named by the address of their text: keep every text alive to the end.
    std::vector<std::string> texts;
    // Two texts per table, INSERT and setval, plus the count: 14 tables make room for 29. Growing
    // past that would move the strings and could change the address of a short one, so a new
    // statement in the loop needs a larger reserve.
    texts.reserve(std::size(kTables) * 2 + 1);
    auto text = [&](std::string sql) { return texts.emplace_back(std::move(sql)).c_str(); };

    std::string summary;
    pg.Exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
    try {
        if (pg.Query(text("SELECT COUNT(*) FROM accounts"), {}).Int(0, 0) > 0)
            throw std::runtime_error(
                "the PostgreSQL database already holds accounts; import into an empty one");
        for (const auto& table : kTables) {
            sqlite3_stmt* select = nullptr;
            std::string selectSql = fmt::format("SELECT * FROM {}", table.name);
            if (sqlite3_prepare_v2(source.Handle(), selectSql.c_str(), -1, &select, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(source.Handle()));
            const int columns = sqlite3_column_count(select);
            std::string names, places;
            for (int c = 0; c < columns; ++c) {
                names += fmt::format("{}{}", c ? ", " : "", sqlite3_column_name(select, c));
                // Three columns a, b, c give "a, b, c" and "$1, $2, $3"; naming the columns lets
                // their order differ between the two databases.
                places += fmt::format("{}${}", c ? ", " : "", c + 1);
            }
            const char* insert =
                text(fmt::format("INSERT INTO {} ({}) VALUES ({})", table.name, names, places));
            int64_t rows = 0;
            int rc = SQLITE_ROW;
            try {
                while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
                    std::vector<PgParam> values;
                    for (int c = 0; c < columns; ++c) {
                        auto p = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
                        // A null pointer is how SQLite reports NULL; it must stay distinct from an
                        // empty string.
                        values.push_back(p ? PgParam(p) : PgParam());
                    }
                    pg.Query(insert, values);
                    ++rows;
                }
            } catch (...) {
                sqlite3_finalize(select);
                throw;
            }
            sqlite3_finalize(select);
            // The loop also ends on a read error, and committing then would keep a partly copied
            // table.
            if (rc != SQLITE_DONE)
                throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(source.Handle()));
            // The final false makes the value set the next one handed out: a highest id of 41
            // gives 42, an empty table 1.
            if (table.hasId)
                pg.Query(text(fmt::format("SELECT setval(pg_get_serial_sequence('{0}', 'id'), "
                                          "COALESCE((SELECT MAX(id) FROM {0}), 0) + 1, false)",
                                          table.name)),
                         {});
            summary += fmt::format("{}\t{}\n", table.name, rows);
        }
        pg.Exec("COMMIT");
    } catch (...) {
        // On a lost connection a ROLLBACK could only fail and hide the first error; the server
        // drops the open transaction itself.
        if (pg.Healthy()) pg.Exec("ROLLBACK");
        throw;
    }
    return summary;
} catch (const PgError& e) {
    throw std::runtime_error(e.what());
}

} // namespace Server
