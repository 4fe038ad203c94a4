#pragma once
// The PostgreSQL store, for several server processes on one database: a pool of connections,
// statements prepared once per connection, every transaction serialisable and run again (a few
// times, after a short random pause) when the database reports a conflict, so the money rules
// hold as they do with one writer. A lost connection is opened again on its next use; while the
// database is away a transaction fails with StoreUnavailable instead of waiting. One more
// connection listens for the other processes' logins; each account's session row says which
// process and session hold it, for the notices that connection misses.
#include "PgPool.h"
#include "Store.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Server {

class PgStore final : public Store {
public:
    // `url`: a libpq connection string or URL. Connects and migrates at once.
    PgStore(const std::string& url, int poolSize);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    void Run(const std::function<void(StoreTx&)>& work) override;
    bool MergePreferences(const std::string& uid, const std::string& batchJson, int64_t dataVer,
                          size_t maxBytes) override;
    int Concurrency() const override { return pool_.Size(); }
    bool KeepsLoginLimits() const override { return true; }
    void WatchLogins(LoginNotice onLogin, std::function<std::vector<std::string>()> heldHere) override;

    int SchemaVersion();
    // This process's name in login announcements.
    const std::string& Token() const { return token_; }

private:
    void Migrate();
    void ListenLoop();
    // Replays, from the session rows, the logins elsewhere of the accounts held here.
    void CatchUp(PgConnection& conn);

    PgPool pool_;
    std::string token_;
    LoginNotice onLogin_;
    std::function<std::vector<std::string>()> heldHere_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;
};

} // namespace Server
