/*
 * Keeps the connection limits and the owner of each account behind one mutex. Admit gives a socket
 * a slot that counts until its destructor runs; before login the slot may also wait in a queue for
 * its address, from which the oldest is evicted when the queue is full. Separately, connections
 * register under an id, reserve a session and claim their account. Connections and evict callbacks
 * are called only after the mutex is released, so they may call back into the registry.
 */
#include "SessionRegistry.h"

#include "LoginRateLimiter.h"

#include <vector>

namespace Server {

ConnectionSlot::~ConnectionSlot() {
    registry_.ReleaseSlot(*this);
}

void ConnectionSlot::LoggedIn() {
    if (loggedIn_) return;
    loggedIn_ = true;
    registry_.SlotLoggedIn(*this);
}

void ConnectionSlot::SetEvict(std::function<void()> evict) {
    std::lock_guard lock(registry_.mutex_);
    evict_ = std::move(evict);
}

void ConnectionSlot::Readdress(const std::string& address) {
    // The same address is still queued when the slot neither waits nor is logged in, as for a slot
    // admitted with perAddress false.
    if (address == address_ && (waiting_ || loggedIn_)) return;
    registry_.MoveSlot(*this, address);
}

std::shared_ptr<ConnectionSlot> SessionRegistry::Admit(const std::string& address, const char*& refusal,
                                                       bool perAddress) {
    std::shared_ptr<ConnectionSlot> slot;
    {
        std::lock_guard lock(mutex_);
        if (slots_ >= maxConnections_) {
            refusal = "max_connections reached";
            return nullptr;
        }
        // Counted only once the slot exists, so that each increment is paired with the decrement
        // in the destructor.
        slot = std::make_shared<ConnectionSlot>(*this, address);
        ++slots_;
    }
    // MoveSlot locks mutex_ itself, so the block above must have ended.
    if (perAddress) MoveSlot(*slot, address);
    return slot;
}

void SessionRegistry::MoveSlot(ConnectionSlot& slot, const std::string& address) {
    std::function<void()> evict;
    {
        std::lock_guard lock(mutex_);
        // Must come before key_ changes: StopWaiting finds the old queue by the old key.
        StopWaiting(slot);
        slot.address_ = address;
        slot.key_ = AddressKey(address);
        if (slot.loggedIn_) return;
        auto& waiting = unlogged_[slot.key_];
        if (static_cast<int>(waiting.size()) >= maxUnloggedPerAddress_) {
            ConnectionSlot* oldest = waiting.front();
            waiting.pop_front();
            // The evicted slot leaves the queue at once but stays in slots_ until its connection
            // is destroyed.
            oldest->waiting_ = false;
            evict = oldest->evict_;
        }
        slot.waiting_ = true;
        waiting.push_back(&slot);
    }
    // Outside the lock: the connection only posts its close to its own strand.
    if (evict) evict();
}

void SessionRegistry::StopWaiting(ConnectionSlot& slot) {
    if (!slot.waiting_) return;
    slot.waiting_ = false;
    auto it = unlogged_.find(slot.key_);
    if (it == unlogged_.end()) return;
    std::erase(it->second, &slot);
    // Empty queues are dropped, or the map would keep an entry for each address ever seen.
    if (it->second.empty()) unlogged_.erase(it);
}

void SessionRegistry::SlotLoggedIn(ConnectionSlot& slot) {
    std::lock_guard lock(mutex_);
    StopWaiting(slot);
}

void SessionRegistry::ReleaseSlot(ConnectionSlot& slot) {
    std::lock_guard lock(mutex_);
    --slots_;
    StopWaiting(slot);
}

uint64_t SessionRegistry::Add(const std::weak_ptr<Connection>& connection) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    connections_.emplace(id, connection);
    return id;
}

void SessionRegistry::Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    connections_.erase(id);
    if (connections_.empty()) emptied_.notify_all();
}

bool SessionRegistry::ReserveSession() {
    std::lock_guard lock(mutex_);
    if (sessions_ >= maxSessions_) return false;
    ++sessions_;
    return true;
}

void SessionRegistry::ReleaseSession() {
    std::lock_guard lock(mutex_);
    --sessions_;
}

int SessionRegistry::OpenSessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

void SessionRegistry::ClaimAccount(const std::string& uid, uint64_t id, int64_t claim) {
    std::shared_ptr<Connection> stale;
    {
        std::lock_guard lock(mutex_);
        auto [it, inserted] = accounts_.try_emplace(uid, Holder{id, claim});
        // With connection 5 holding claim 8, connection 6 arriving with claim 7 is itself told to
        // close and the entry stays; with claim 9, or 0, it takes over and 5 closes.
        if (!inserted && it->second.id != id) {
            // Two writers may finish logins of one account in either order: the older claim goes.
            const bool newer = claim == 0 || claim >= it->second.claim;
            auto old = connections_.find(newer ? it->second.id : id);
            if (old != connections_.end()) stale = old->second.lock();
            if (newer) it->second = Holder{id, claim};
        }
    }
    if (stale) stale->Replace();
}

void SessionRegistry::ReleaseAccount(const std::string& uid, uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(uid);
    // A replaced connection releases late, when the entry already names its successor; the id
    // check keeps that entry.
    if (it != accounts_.end() && it->second.id == id) accounts_.erase(it);
}

void SessionRegistry::ReplaceAccount(const std::string& uid, int64_t claim) {
    std::shared_ptr<Connection> previous;
    {
        std::lock_guard lock(mutex_);
        auto it = accounts_.find(uid);
        // An equal claim is the very login being announced, so only a lower one is closed.
        if (it == accounts_.end() || it->second.claim >= claim) return;
        auto conn = connections_.find(it->second.id);
        if (conn != connections_.end()) previous = conn->second.lock();
        accounts_.erase(it);
    }
    if (previous) previous->Replace();
}

std::vector<std::string> SessionRegistry::HeldAccounts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(accounts_.size());
    for (const auto& [uid, holder] : accounts_)
        out.push_back(uid);
    return out;
}

void SessionRegistry::ShutdownAll() {
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, weak] : connections_)
            if (auto c = weak.lock()) open.push_back(std::move(c));
    }
    for (auto& c : open)
        c->Shutdown();
}

bool SessionRegistry::WaitEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Remove signals when the last connection goes; the predicate also covers a registry that is
    // already empty.
    return emptied_.wait_for(lock, timeout, [&] { return connections_.empty(); });
}

} // namespace Server
