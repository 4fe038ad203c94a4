#pragma once
// The per-device login burst limit: at most `burst` logins within `window` seconds.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Server {

class LoginRateLimiter {
public:
    LoginRateLimiter(int burst, int windowSeconds)
        : burst_(burst), windowMs_(int64_t{windowSeconds} * 1000) {}

    // Counts a login of `device` at `nowMs`; when the burst is spent, nothing is counted and the
    // result is the number of seconds until the window frees.
    std::optional<double> Attempt(const std::string& device, int64_t nowMs);

private:
    void Prune(int64_t nowMs);

    int burst_;
    int64_t windowMs_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> attempts_;
    int64_t lastPruneMs_ = 0;
};

} // namespace Server
