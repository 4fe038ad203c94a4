#pragma once
// What every connection of one server shares.
#include "Metrics.h"
#include "ServerSettings.h"
#include "SessionRegistry.h"
#include "StoreWriter.h"

#include <string>

namespace Server {

class GameService;

struct ServerContext {
    const ServerSettings& settings;
    GameService& service;
    SessionRegistry& registry;
    Metrics& metrics;
    std::string settingsDocument; // the download form of the game tables (Base64 of AES text)
    // The store's writer: one thread runs every handler that reads or writes the store.
    StoreWriter& writer;
};

} // namespace Server
