/*
 * Picks the Store implementation from the settings: PgStore for PostgreSQL, SqliteStore for
 * anything else, with the caller owning the result.
 */
#include "OpenStore.h"

#include "PgStore.h"
#include "SqliteStore.h"

#include <filesystem>
#include <stdexcept>

namespace Server {

std::unique_ptr<Store> OpenStore(const ServerSettings& settings) {
    if (settings.storeKind == ServerSettings::StoreKind::Postgres)
        return std::make_unique<PgStore>(settings.postgresUrl, settings.poolSize);
    return std::make_unique<SqliteStore>(settings.database, settings.synchronousFull);
}

std::unique_ptr<Store> OpenExistingStore(const ServerSettings& settings) {
    // The file is looked for before anything is opened, and the hint about the working directory
    // is added when data_dir is relative. PostgreSQL settings skip this check.
    if (settings.storeKind == ServerSettings::StoreKind::Sqlite &&
        !std::filesystem::exists(settings.database))
        throw std::runtime_error("no database at " + std::filesystem::absolute(settings.database).string() +
                                 (settings.dataDir.is_relative()
                                      ? " (storage.data_dir \"" + settings.dataDir.string() +
                                            "\" is relative to the working directory: run from the server's "
                                            "folder or make it absolute)"
                                      : ""));
    return OpenStore(settings);
}

} // namespace Server
