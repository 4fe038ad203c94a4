/*
 * Lends connections under a mutex but connects outside it, so a slow connect does not hold up
 * other callers. opened_ counts idle and lent connections together.
 */
#include "PgPool.h"

namespace Server {

PgPool::PgPool(std::string url, int size) : url_(std::move(url)), size_(size < 1 ? 1 : size) {
    for (int i = 0; i < size_; ++i)
        idle_.push_back(std::make_unique<PgConnection>(url_));
    opened_ = size_;
}

PgPool::Lease PgPool::Lend() {
    std::unique_ptr<PgConnection> conn;
    {
        std::unique_lock lock(mutex_);
        // Waits for an idle connection or for a slot that a failed connect gave up.
        returned_.wait(lock, [&] { return !idle_.empty() || opened_ < size_; });
        if (!idle_.empty()) {
            conn = std::move(idle_.back());
            idle_.pop_back();
        } else {
            ++opened_;
        }
    }
    try {
        if (!conn)
            conn = std::make_unique<PgConnection>(url_);
        else if (!conn->Healthy())
            conn->Reconnect();
    } catch (...) {
        // Keep the slot: a broken connection goes back to be tried again by the next caller.
        Return(std::move(conn));
        throw;
    }
    return Lease(*this, std::move(conn));
}

// A null connection means the connect failed: its slot is freed, so that a later Lend may open a
// new one.
void PgPool::Return(std::unique_ptr<PgConnection> conn) {
    {
        std::lock_guard lock(mutex_);
        if (conn)
            idle_.push_back(std::move(conn));
        else
            --opened_;
    }
    returned_.notify_one();
}

} // namespace Server
