#pragma once
// The reference game server as an object: the client embeds it (127.0.0.1, port 0) and the
// `pinvale-server serve` command runs it until a signal.
#include "Clock.h"
#include "ServerSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Server {

class Metrics;
class Store;

class GameServer {
public:
    // Opens the store, reads the tables and the operation configuration and binds every listener,
    // so that the ports are known when the constructor returns; throws on any failure. A null
    // clock means the system clock.
    explicit GameServer(ServerSettings settings, std::shared_ptr<const Clock> clock = nullptr);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Starts the thread pool and the listeners.
    void Start();
    // Stops accepting, closes every session with 1001, lets running handlers finish their
    // transactions and joins the pool. Safe to call twice.
    void Stop();

    // Bound ports, in the order of the listener settings.
    std::vector<uint16_t> Ports() const;
    uint16_t PlainPort() const;   // 0 when there is no plain listener
    uint16_t TlsPort() const;     // 0 when there is no TLS listener
    uint16_t ConsolePort() const; // 0 when the console is off
    const ServerSettings& Settings() const;
    Store& GetStore();
    const Metrics& GetMetrics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Server
