#pragma once
// Counters served on /metrics in the Prometheus text format.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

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

    void CountMessage(std::string_view name);
    std::string Text() const;

private:
    // Every frame counts here: a name seen before is counted under a shared lock, so the network
    // threads do not queue on one mutex.
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::atomic<int64_t>, std::less<>> messages_;
};

} // namespace Server
