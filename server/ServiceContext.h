#pragma once
// What the message handlers share: storage, tables, settings, clock and the session registry.
#include "Clock.h"
#include "GameTables.h"
#include "Metrics.h"
#include "ServerSettings.h"
#include "SessionRegistry.h"
#include "Store.h"

#include "net/protocol/ConfRecords.h"
#include "net/protocol/ProtoRegistry.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace Server {

struct ServiceContext {
    ServiceContext(const ServerSettings& settings, Store& store, const GameTables& tables, const Clock& clock,
                   Metrics& metrics, SessionRegistry& registry)
        : settings(settings), store(store), tables(tables), clock(clock), metrics(metrics),
          registry(registry) {}

    const ServerSettings& settings;
    Store& store;
    const GameTables& tables;
    const Clock& clock;
    Metrics& metrics;
    SessionRegistry& registry;
    ProjectApp::Protocol::ProtoRegistry protocols;
    ProjectApp::Protocol::Conf operationConfig;
    std::string operationConfigHash;
    std::string tablesZip;                 // Base64 of the zlib-compressed tables text
    std::atomic<uint16_t> downloadPort{0}; // port of the plain listener, for download links

    // Server day number of a Unix time, in the configured time zone.
    int64_t Day(int64_t unixSeconds) const { return ServerDay(unixSeconds, settings.timezoneOffsetSeconds); }
    bool GiftsSwitch(const Account& account) const {
        return account.giftsSwitch.value_or(settings.giftsSwitch);
    }
};

} // namespace Server
