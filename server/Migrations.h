#pragma once
// The schema's numbered migrations, one list for every store: version N of a SQLite database and
// version N of a PostgreSQL database hold the same tables.
#include <string>

namespace Server {

enum class SqlDialect { Sqlite, Postgres };

class Migrations {
public:
    static int Count();
    // The text of migration `index` (0-based: it brings the schema to version index + 1).
    static std::string Sql(int index, SqlDialect dialect);
};

} // namespace Server
