#include "StoreWriter.h"

#include "ServerLog.h"

#include <vector>

namespace Server {

StoreWriter::StoreWriter(Store& store, std::function<void()> afterGroup)
    : store_(store), afterGroup_(std::move(afterGroup)) {}

StoreWriter::~StoreWriter() {
    Stop();
}

void StoreWriter::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
}

void StoreWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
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
            while (!jobs_.empty() && group.size() < MaxGroup) {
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
        for (auto& job : group)
            deliveries.push_back(job());
        bool durable = !grouped || store_.CommitGroup();
        if (!durable) ServerLog::Error("store: a group of {} could not be committed", group.size());
        for (auto& deliver : deliveries)
            deliver(durable);
        if (afterGroup_) afterGroup_();
    }
}

} // namespace Server
