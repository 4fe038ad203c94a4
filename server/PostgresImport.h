#pragma once
// Moves a SQLite database into an empty PostgreSQL database of the same schema version: every
// row of every table in one PostgreSQL transaction (all or nothing), with the id counters set
// past the copied rows. Run it with the server stopped, so that nothing is written meanwhile.
#include <filesystem>
#include <string>

namespace Server {

class PostgresImport {
public:
    // Returns a summary line per table; throws (leaving the target untouched) when the target
    // already holds accounts or either side fails.
    static std::string Run(const std::filesystem::path& sqliteFile, const std::string& postgresUrl);
};

} // namespace Server
