#pragma once
// The store that server.toml names: the SQLite file under data_dir, or the PostgreSQL database.
#include "ServerSettings.h"
#include "Store.h"

#include <memory>

namespace Server {

std::unique_ptr<Store> OpenStore(const ServerSettings& settings);
// The same for a tool that works on a server's data: a SQLite file that is not there is an error
// (naming where it was looked for), never a new empty database.
std::unique_ptr<Store> OpenExistingStore(const ServerSettings& settings);

} // namespace Server
