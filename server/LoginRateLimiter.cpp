/*
 * Keeps a sliding window of counted attempts per key, with one mutex guarding the whole map.
 */
#include "LoginRateLimiter.h"

namespace Server {

std::optional<double> LoginRateLimiter::Attempt(const std::string& device, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    // Drops idle keys at most once per window.
    if (nowMs - lastPruneMs_ > windowMs_) Prune(nowMs);
    auto& times = attempts_[device];
    while (!times.empty() && nowMs - times.front() >= windowMs_)
        times.pop_front();
    if (static_cast<int>(times.size()) >= burst_) {
        // The oldest attempt frees the next place: with a 60000 ms window, front 10000 and now
        // 30000, the wait is 40000 ms, returned as 40.0.
        int64_t waitMs = times.front() + windowMs_ - nowMs;
        return static_cast<double>(waitMs) / 1000.0;
    }
    times.push_back(nowMs);
    return std::nullopt;
}

void LoginRateLimiter::Prune(int64_t nowMs) {
    lastPruneMs_ = nowMs;
    for (auto it = attempts_.begin(); it != attempts_.end();) {
        if (it->second.empty() || nowMs - it->second.back() >= windowMs_)
            it = attempts_.erase(it);
        else
            ++it;
    }
}

} // namespace Server
