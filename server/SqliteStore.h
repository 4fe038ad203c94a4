#pragma once
// The SQLite store: one connection in WAL mode with foreign keys on, every transaction serialised
// behind one lock (the single writer), statements prepared once and every value bound as a
// parameter. Schema changes are numbered migrations applied when the store opens.
#include "Store.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

class SqliteStore final : public Store {
public:
    // Opens (creating when missing) and migrates the database. `synchronousFull` (the default) makes
    // every commit survive power loss; without it a commit survives a killed process only.
    explicit SqliteStore(const std::filesystem::path& file, bool synchronousFull = true);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Run(const std::function<void(StoreTx&)>& work) override;
    void BeginGroup() override;
    bool CommitGroup() override;
    std::string WriteFailure() override;

    int SchemaVersion();
    static int LatestSchemaVersion();

    // Prepared statement for `sql`, cached for the life of the store; only for the store's own code.
    sqlite3_stmt* Statement(const char* sql);
    void Exec(const char* sql);
    sqlite3* Handle() { return db_; }

private:
    void Migrate();
    // Remembers a failure of the database itself (full, I/O, read-only) from `error`, if it is one.
    void NoteFailure(std::exception_ptr error);
    void SetFailure(std::string why);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unique_lock<std::mutex> groupLock_;
    std::atomic<std::thread::id> groupOwner_{};
    bool groupBroken_ = false;
    int64_t changesAtBegin_ = 0;
    std::mutex failureMutex_;
    std::string failure_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

} // namespace Server
