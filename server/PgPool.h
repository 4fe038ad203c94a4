#pragma once
// A fixed number of connections to one database, lent one at a time. A connection that lost its
// server is connected again when it is next lent; while the database cannot be reached, Lend
// throws at once (after libpq's connect time-out) instead of making the caller wait for it.
#include "PgConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Server {

class PgPool {
public:
    // Opens every connection now: a bad URL fails at start, and a process short of descriptors
    // later never needs new ones (a lost connection is opened again in its own slot).
    PgPool(std::string url, int size);

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> conn) : pool_(pool), conn_(std::move(conn)) {}
        ~Lease() { pool_.Return(std::move(conn_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() { return *conn_; }
        PgConnection* operator->() { return conn_.get(); }

    private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> conn_;
    };

    Lease Lend();
    int Size() const { return size_; }
    const std::string& Url() const { return url_; }

private:
    void Return(std::unique_ptr<PgConnection> conn);

    std::string url_;
    int size_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int opened_ = 0;
};

} // namespace Server
