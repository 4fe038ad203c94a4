/*
 * Picks the store at run time: PostgreSQL when the settings ask for it, SQLite for any other kind.
 */
#include "OpenStore.h"

#include "PgStore.h"
#include "SqliteStore.h"

namespace Server {

std::unique_ptr<Store> OpenStore(const ServerSettings& settings) {
    if (settings.storeKind == ServerSettings::StoreKind::Postgres)
        return std::make_unique<PgStore>(settings.postgresUrl, settings.poolSize);
    return std::make_unique<SqliteStore>(settings.database, settings.synchronousFull);
}

} // namespace Server
