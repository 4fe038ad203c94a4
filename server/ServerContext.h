#pragma once
// What every connection of one server shares.
#include "ClientAddress.h"
#include "Metrics.h"
#include "ServerSettings.h"
#include "SessionRegistry.h"
#include "StoreWriter.h"

#include <atomic>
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
    TrustedProxies trustedProxies;
    // SIGTERM came: /healthz says so, so that a balancer stops sending players here.
    std::atomic<bool> draining{false};
};

} // namespace Server
