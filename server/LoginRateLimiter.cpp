/*
 * Limits attempts in two ways, a sliding window per device and a growing delay per address; both
 * take the time from the caller and return the seconds to wait, or nothing when the attempt is
 * admitted and recorded.
 */
#include "LoginRateLimiter.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace Server {

std::optional<double> LoginRateLimiter::Attempt(const std::string& device, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (nowMs - lastPruneMs_ > windowMs_) Prune(nowMs);
    auto& times = attempts_[device];
    while (!times.empty() && nowMs - times.front() >= windowMs_)
        times.pop_front();
    if (static_cast<int>(times.size()) >= burst_) {
        // With burst_ 3 and a 60000 ms window, attempts at 0, 10000 and 20000 make one at 30000
        // wait 30 s. Refusals are not recorded, so retrying does not lengthen the wait.
        int64_t waitMs = times.front() + windowMs_ - nowMs;
        return static_cast<double>(waitMs) / 1000.0;
    }
    times.push_back(nowMs);
    return std::nullopt;
}

// Attempt calls this with mutex_ held. The last time is the newest, so once it has expired the
// whole entry has.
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

namespace Server {

std::string AddressKey(const std::string& address) {
    boost::system::error_code ec;
    auto parsed = boost::asio::ip::make_address(address, ec);
    if (ec) return address;
    if (parsed.is_v4()) return parsed.to_string();
    auto v6 = parsed.to_v6();
    if (v6.is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // Clears the lower 64 bits, so changing them within one network gives no new key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::optional<double> NewAccountLimiter::Attempt(const std::string& address, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (nowMs - lastPruneMs_ > windowMs_) {
        lastPruneMs_ = nowMs;
        std::erase_if(runs_, [&](const auto& entry) { return nowMs - entry.second.lastMs >= windowMs_; });
    }
    Run& run = runs_[AddressKey(address)];
    if (run.made > 0 && nowMs - run.lastMs >= windowMs_) run.made = 0;
    if (run.made >= burst_) {
        // With burst_ 3 and delayMs_ 1000, the fourth attempt must come 1000 ms after the third
        // and the fifth 2000 ms after the fourth, up to a quarter of the window. The cap of 30
        // bounds the shift in a long run.
        const int doublings = std::min(run.made - burst_, 30);
        const int64_t delayMs = std::min(windowMs_ / 4, delayMs_ << doublings);
        if (nowMs - run.lastMs < delayMs) return static_cast<double>(run.lastMs + delayMs - nowMs) / 1000.0;
    }
    ++run.made;
    run.lastMs = nowMs;
    return std::nullopt;
}

} // namespace Server
