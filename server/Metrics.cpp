/*
 * Counts received messages by name and renders all counters as text. The fixed counters are public
 * atomics that other code raises directly, while the named ones live in a map behind a shared
 * mutex.
 */
#include "Metrics.h"

#include <fmt/format.h>

namespace Server {

void Metrics::CountMessage(std::string_view name) {
    {
        std::shared_lock lock(mutex_);
        // The shared lock suffices here: the map itself does not change, and the count is atomic.
        if (auto it = messages_.find(name); it != messages_.end()) {
            it->second.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    std::unique_lock lock(mutex_);
    // Another thread may have added the name between the two locks; try_emplace then returns the
    // existing entry, so no count is lost.
    messages_.try_emplace(std::string(name), 0).first->second.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Text() const {
    std::string out;
    auto gauge = [&](const char* name, const char* help, const char* type, int64_t v) {
        // Adds three lines per metric: help, type, and the name with its value.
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
    // Keeps new names from being inserted during the loop. Counts may still rise meanwhile, so the
    // text is not a snapshot of one moment.
    std::shared_lock lock(mutex_);
    for (const auto& [name, count] : messages_)
        out += fmt::format("pinvale_messages_total{{name=\"{}\"}} {}\n", name, count.load());
    return out;
}

} // namespace Server
