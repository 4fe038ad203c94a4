#include "StoreWriter.h"

#include "ServerLog.h"

#include <chrono>
#include <vector>

namespace Server {

StoreWriter::StoreWriter(Store& store, std::function<void()> afterGroup, int threads, Metrics* metrics)
    : store_(store), afterGroup_(std::move(afterGroup)), threadCount_(threads < 1 ? 1 : threads),
      metrics_(metrics) {}

StoreWriter::~StoreWriter() {
    Stop();
}

void StoreWriter::Start() {
    if (!threads_.empty()) return;
    for (int i = 0; i < threadCount_; ++i)
        threads_.emplace_back([this] { Loop(); });
}

void StoreWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void StoreWriter::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWriter::Loop() {
    for (;;) {
        std::vector<Job> group;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            // Several writers take one job each: a store that serves them side by side has its own
            // commit per transaction, and a long group would leave the other writers idle.
            const size_t limit = threadCount_ > 1 ? 1 : MaxGroup;
            while (!jobs_.empty() && group.size() < limit) {
                group.push_back(std::move(jobs_.front()));
                jobs_.pop_front();
            }
        }
        bool grouped = true;
        try {
            store_.BeginGroup();
        } catch (const std::exception& e) {
            // Each job then runs (and fails or commits) as its own transaction.
            ServerLog::Error("store: cannot begin a group: {}", e.what());
            grouped = false;
        }
        std::vector<Delivery> deliveries;
        deliveries.reserve(group.size());
        std::vector<std::chrono::steady_clock::duration> jobTimes;
        if (metrics_) jobTimes.reserve(group.size());
        for (auto& job : group) {
            const auto start = std::chrono::steady_clock::now();
            deliveries.push_back(job());
            if (metrics_) jobTimes.push_back(std::chrono::steady_clock::now() - start);
        }
        const auto commitStart = std::chrono::steady_clock::now();
        bool durable = !grouped || store_.CommitGroup();
        // Every job of the group waited for its one commit.
        if (metrics_) {
            const auto commit = std::chrono::steady_clock::now() - commitStart;
            for (auto t : jobTimes)
                metrics_->ObserveStoreMicros(
                    std::chrono::duration_cast<std::chrono::microseconds>(t + commit).count());
        }
        if (!durable) {
            std::string why = store_.WriteFailure();
            ServerLog::Error("store: a group of {} could not be committed: {}", group.size(),
                             why.empty() ? "the database gave no reason" : why);
        }
        for (auto& deliver : deliveries)
            deliver(durable);
        if (afterGroup_) {
            // One writer at a time does the housekeeping; another one busy with it is enough.
            std::unique_lock busy(afterGroupMutex_, std::try_to_lock);
            if (busy) afterGroup_();
        }
    }
}

} // namespace Server
