#pragma once
// The store that server.toml names: the SQLite file under data_dir, or the PostgreSQL database.
#include "ServerSettings.h"
#include "Store.h"

#include <memory>

namespace Server {

std::unique_ptr<Store> OpenStore(const ServerSettings& settings);

} // namespace Server
