#include "SessionRegistry.h"

#include <vector>

namespace Server {

ConnectionSlot::~ConnectionSlot() {
    registry_.ReleaseSlot(address_, counted_ && !loggedIn_);
}

void ConnectionSlot::LoggedIn() {
    if (loggedIn_) return;
    loggedIn_ = true;
    if (counted_) registry_.SlotLoggedIn(address_);
}

bool ConnectionSlot::Readdress(const std::string& address, const char*& refusal) {
    if (address == address_ && counted_) return true;
    if (!registry_.MoveSlot(address_, counted_ && !loggedIn_, loggedIn_ ? std::string() : address, refusal))
        return false;
    address_ = address;
    counted_ = !loggedIn_;
    return true;
}

std::shared_ptr<ConnectionSlot> SessionRegistry::Admit(const std::string& address, const char*& refusal,
                                                       bool perAddress) {
    std::lock_guard lock(mutex_);
    if (slots_ >= maxConnections_) {
        refusal = "max_connections reached";
        return nullptr;
    }
    if (perAddress) {
        int& unlogged = unlogged_[address];
        if (unlogged >= maxUnloggedPerAddress_) {
            refusal = "max_unlogged_per_address reached";
            return nullptr;
        }
        ++unlogged;
    }
    ++slots_;
    return std::make_shared<ConnectionSlot>(*this, address, perAddress);
}

bool SessionRegistry::MoveSlot(const std::string& from, bool counted, const std::string& to, const char*& refusal) {
    std::lock_guard lock(mutex_);
    if (!to.empty()) {
        auto it = unlogged_.find(to);
        if (it != unlogged_.end() && it->second >= maxUnloggedPerAddress_) {
            refusal = "max_unlogged_per_address reached";
            return false;
        }
        ++unlogged_[to];
    }
    if (counted) {
        auto it = unlogged_.find(from);
        if (it != unlogged_.end() && --it->second <= 0) unlogged_.erase(it);
    }
    return true;
}

void SessionRegistry::SlotLoggedIn(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = unlogged_.find(address);
    if (it != unlogged_.end() && --it->second <= 0) unlogged_.erase(it);
}

void SessionRegistry::ReleaseSlot(const std::string& address, bool counted) {
    std::lock_guard lock(mutex_);
    --slots_;
    if (!counted) return;
    auto it = unlogged_.find(address);
    if (it != unlogged_.end() && --it->second <= 0) unlogged_.erase(it);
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
    if (it != accounts_.end() && it->second.id == id) accounts_.erase(it);
}

void SessionRegistry::ReplaceAccount(const std::string& uid, int64_t claim) {
    std::shared_ptr<Connection> previous;
    {
        std::lock_guard lock(mutex_);
        auto it = accounts_.find(uid);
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
    return emptied_.wait_for(lock, timeout, [&] { return connections_.empty(); });
}

} // namespace Server
