#pragma once
// The store's writer thread: every handler that reads or writes the store runs here, so the
// network threads never wait on the database. Jobs that queue up while a group runs are run as
// the next group in one outer transaction (group commit): one disk flush covers them all, which
// keeps a flush per commit affordable. Answers go out only after their group has committed.
#include "Metrics.h"
#include "Store.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Server {

class StoreWriter {
public:
    // Runs on the writer thread and returns what to do once its group is over: `durable` is false
    // when the group could not be committed (then nothing of it is stored).
    using Delivery = std::function<void(bool durable)>;
    using Job = std::function<Delivery()>;

    static constexpr size_t MaxGroup = 256;

    // `afterGroup` runs on a writer thread after each group (housekeeping), never on two at once.
    // `threads` writers take groups side by side, for a store that serves several at once.
    // `metrics`, when given, counts how long each job's transaction took, its commit included.
    StoreWriter(Store& store, std::function<void()> afterGroup = {}, int threads = 1,
                Metrics* metrics = nullptr);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void Start();
    // Runs the jobs still queued, then ends the thread. Safe to call twice.
    void Stop();
    void Post(Job job);
    // Why the store's writes fail at present; empty while they go through.
    std::string WriteFailure() { return store_.WriteFailure(); }

private:
    void Loop();

    Store& store_;
    std::function<void()> afterGroup_;
    std::mutex afterGroupMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    int threadCount_;
    Metrics* metrics_;
    std::vector<std::thread> threads_;
};

} // namespace Server
