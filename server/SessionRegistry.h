#pragma once
// Every open connection of the server, for the session cap, the one-session-per-account rule and
// the graceful shutdown.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Server {

// A connection as the registry sees it. Close requests may come from any thread; the
// connection moves them onto its own strand.
class Connection {
public:
    virtual ~Connection() = default;
    // Server shutdown: a game session closes with 1012 (reconnect elsewhere) once its message in
    // hand is answered, an HTTP connection drops its socket.
    virtual void Shutdown() = 0;
    // Another login of the same account took over.
    virtual void Replace() {}
};

class SessionRegistry;

// An accepted socket's place in the limits, held from the accept to the end of the connection:
// it counts against max_connections, and against its address's not-yet-logged-in connections
// until LoggedIn. While it waits, the oldest of its address may be asked to make room for a new one.
class ConnectionSlot {
public:
    ConnectionSlot(SessionRegistry& registry, std::string address)
        : registry_(registry), peer_(address), address_(std::move(address)) {}
    ~ConnectionSlot();
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;

    void LoggedIn();
    // The player's address: the peer's, or the one a trusted proxy named.
    const std::string& Address() const { return address_; }
    // The address of the accepted socket itself.
    const std::string& Peer() const { return peer_; }
    // The player behind a trusted proxy is `address`: the slot waits among that address's
    // connections from now on (and may make room there, as Admit does).
    void Readdress(const std::string& address);
    // How to end the connection while it waits (any thread may call it; it must move the close
    // onto the connection's strand). Set by each stage that owns the socket.
    void SetEvict(std::function<void()> evict);

private:
    friend class SessionRegistry;
    SessionRegistry& registry_;
    const std::string peer_;
    std::string address_;
    std::string key_; // AddressKey(address_)
    bool loggedIn_ = false;
    bool waiting_ = false;
    std::function<void()> evict_;
};

class SessionRegistry {
public:
    SessionRegistry(int maxSessions, int maxConnections = 1 << 30, int maxUnloggedPerAddress = 1 << 30)
        : maxSessions_(maxSessions), maxConnections_(maxConnections),
          maxUnloggedPerAddress_(maxUnloggedPerAddress) {}

    // A slot for a socket just accepted from `address`; null (with the reason) when max_connections
    // are open. When the address (an IPv6 /64) already has max_unlogged_per_address connections
    // that have not logged in, the oldest of them is evicted to make room: a crowd of silent
    // sockets cannot keep the next real player out.
    // A trusted balancer's socket (`perAddress` false) waits among no address's connections until
    // the PROXY header or the request names the player (ConnectionSlot::Readdress).
    std::shared_ptr<ConnectionSlot> Admit(const std::string& address, const char*& refusal,
                                          bool perAddress = true);

    uint64_t Add(const std::weak_ptr<Connection>& connection);
    void Remove(uint64_t id);

    // A game-session slot; false when max_sessions are open.
    bool ReserveSession();
    void ReleaseSession();
    int OpenSessions() const;

    // Makes `id` the session of `uid` and asks the previous one, if any, to close. `claim` is the
    // number of the login in the store's session row (0 when the store keeps none): of two logins
    // that reach here out of order the one with the higher claim stays.
    void ClaimAccount(const std::string& uid, uint64_t id, int64_t claim = 0);
    void ReleaseAccount(const std::string& uid, uint64_t id);
    // The account logged in on another server process with `claim`: its session here, if an older
    // claim, closes.
    void ReplaceAccount(const std::string& uid, int64_t claim);
    // The accounts with a session here.
    std::vector<std::string> HeldAccounts() const;

    void ShutdownAll();
    // Waits until every connection is gone or the time is up; true when all are gone.
    bool WaitEmpty(std::chrono::milliseconds timeout);

private:
    friend class ConnectionSlot;
    void ReleaseSlot(ConnectionSlot& slot);
    void SlotLoggedIn(ConnectionSlot& slot);
    void StopWaiting(ConnectionSlot& slot); // under mutex_
    void MoveSlot(ConnectionSlot& slot, const std::string& address);

    mutable std::mutex mutex_;
    std::condition_variable emptied_;
    int maxSessions_;
    int maxConnections_;
    int maxUnloggedPerAddress_;
    int sessions_ = 0;
    int slots_ = 0;
    std::unordered_map<std::string, std::deque<ConnectionSlot*>> unlogged_; // oldest first
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::weak_ptr<Connection>> connections_;
    struct Holder {
        uint64_t id = 0;
        int64_t claim = 0;
    };
    std::unordered_map<std::string, Holder> accounts_;
};

} // namespace Server
