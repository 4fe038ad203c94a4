#pragma once
// Counters served on /metrics in the Prometheus text format.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Server {

class Metrics {
public:
    std::atomic<int64_t> sessionsOpen{0};
    std::atomic<int64_t> logins{0};
    std::atomic<int64_t> rejectedChanges{0};
    std::atomic<int64_t> redemptions{0};
    std::atomic<int64_t> stalePreferences{0};
    std::atomic<int64_t> acceptFailures{0};
    std::atomic<int64_t> refusedConnections{0};
    std::atomic<int64_t> rateLimited{0};
    std::atomic<int64_t> stalledSessions{0};

    void CountMessage(const std::string& name);
    std::string Text() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, int64_t> messages_;
};

} // namespace Server
