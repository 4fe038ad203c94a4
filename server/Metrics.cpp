/*
 * Counts events from many threads and renders the totals as text. Message names live in a map
 * whose lock guards its structure, while the counts themselves are atomics. Store times go into
 * fixed logarithmic buckets, and a quantile is read from the difference of two snapshots, so it
 * describes just the time between them.
 */
#include "Metrics.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Server {

void Metrics::CountMessage(std::string_view name) {
    {
        std::shared_lock lock(mutex_);
        if (auto it = messages_.find(name); it != messages_.end()) {
            it->second.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    // The shared lock had to be released first, as a shared_mutex cannot be upgraded. Another
    // thread may have added the name in between; try_emplace then keeps its entry and count.
    std::unique_lock lock(mutex_);
    messages_.try_emplace(std::string(name), 0).first->second.fetch_add(1, std::memory_order_relaxed);
}

int64_t Metrics::MessageCount(std::string_view name) const {
    std::shared_lock lock(mutex_);
    auto it = messages_.find(name);
    return it == messages_.end() ? 0 : it->second.load(std::memory_order_relaxed);
}

void Metrics::ObserveStoreMicros(int64_t micros) {
    int bucket = 0;
    // Two buckets per doubling: 1000 microseconds give 2 * 9.97 = 19.9, so bucket 19, which spans
    // 724 to 1024. Values up to 1 skip the logarithm and land in bucket 0; very long times share
    // the last bucket.
    if (micros > 1)
        bucket = std::min(StoreTimeBuckets - 1, static_cast<int>(2.0 * std::log2(double(micros))));
    storeTimes_[static_cast<size_t>(bucket)].fetch_add(1, std::memory_order_relaxed);
}

Metrics::StoreTimes Metrics::StoreTimeCounts() const {
    StoreTimes out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = storeTimes_[i].load(std::memory_order_relaxed);
    return out;
}

int64_t Metrics::StoreTimeQuantile(const StoreTimes& before, const StoreTimes& after, double q) {
    int64_t total = 0;
    for (size_t i = 0; i < after.size(); ++i)
        total += after[i] - before[i];
    if (total <= 0) return 0;
    const double want = q * static_cast<double>(total);
    int64_t seen = 0;
    // With 90 times in bucket 10 and 10 in bucket 20, q = 0.5 wants 50 and yields 2^5.25, about
    // 38; q = 0.99 wants 99 and yields 2^10.25, about 1218. Empty buckets are skipped, which
    // matters for q = 0.
    for (size_t i = 0; i < after.size(); ++i) {
        seen += after[i] - before[i];
        // The geometric middle of the bucket.
        if (static_cast<double>(seen) >= want && after[i] > before[i])
            return std::llround(std::exp2((static_cast<double>(i) + 0.5) / 2.0));
    }
    return std::llround(std::exp2((static_cast<double>(after.size()) - 0.5) / 2.0));
}

std::string Metrics::Text() const {
    std::string out;
    auto gauge = [&](const char* name, const char* help, const char* type, int64_t v) {
        out += fmt::format("# HELP {0} {1}\n# TYPE {0} {2}\n{0} {3}\n", name, help, type, v);
    };
    gauge("pinvale_sessions_open", "Open game sessions.", "gauge", sessionsOpen.load());
    gauge("pinvale_logins_total", "Successful logins.", "counter", logins.load());
    gauge("pinvale_rejected_changes_total", "Rejected balance changes.", "counter", rejectedChanges.load());
    gauge("pinvale_redemptions_total", "Accepted redemptions.", "counter", redemptions.load());
    gauge("pinvale_stale_preferences_total", "Ignored stale preference batches.", "counter",
          stalePreferences.load());
    gauge("pinvale_accept_failures_total", "Failed accepts (out of descriptors and the like).", "counter",
          acceptFailures.load());
    gauge("pinvale_refused_connections_total", "Connections refused at a connection limit.", "counter",
          refusedConnections.load());
    gauge("pinvale_rate_limited_total", "Messages refused by the per-session rate limit.", "counter",
          rateLimited.load());
    gauge("pinvale_stalled_sessions_total", "Sessions closed because they did not read their answers.",
          "counter", stalledSessions.load());
    out +=
        "# HELP pinvale_messages_total Received messages by name.\n# TYPE pinvale_messages_total counter\n";
    // Needed only for walking the map; the figures above are atomics and are read without it.
    std::shared_lock lock(mutex_);
    for (const auto& [name, count] : messages_)
        out += fmt::format("pinvale_messages_total{{name=\"{}\"}} {}\n", name, count.load());
    return out;
}

} // namespace Server
