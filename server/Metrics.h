#pragma once
// Counters served on /metrics in the Prometheus text format.
#include <array>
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
    int64_t MessageCount(std::string_view name) const;
    std::string Text() const;

    // Time of the store's transactions, for the console's p50/p99: bucket i counts the ones of
    // [2^(i/2), 2^((i+1)/2)) microseconds.
    static constexpr int StoreTimeBuckets = 64;
    using StoreTimes = std::array<int64_t, StoreTimeBuckets>;
    void ObserveStoreMicros(int64_t micros);
    StoreTimes StoreTimeCounts() const;
    // The q-quantile (0..1) of the transactions counted between two snapshots, in microseconds;
    // 0 when there were none.
    static int64_t StoreTimeQuantile(const StoreTimes& before, const StoreTimes& after, double q);

private:
    // Every frame counts here: a name seen before is counted under a shared lock, so the network
    // threads do not queue on one mutex.
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::atomic<int64_t>, std::less<>> messages_;
    std::array<std::atomic<int64_t>, StoreTimeBuckets> storeTimes_{};
};

} // namespace Server
