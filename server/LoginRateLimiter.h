#pragma once
// The per-device login burst limit (at most `burst` logins within `window` seconds) and the
// new-account limit of a peer address.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Server {

// The key a peer address is limited under: an IPv4 address as it is (also when v4-mapped), an IPv6
// address by its /64, the block one subscriber usually holds whole.
std::string AddressKey(const std::string& address);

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

// New accounts of one address: `burst` at once, then each one `delay` seconds after the previous,
// the delay doubling with each further account up to a quarter of `window`; `window` seconds
// without a new account restore the burst. An attacker is slowed more the longer he goes on, while
// the next real player of the address waits at most the current delay, never a whole window.
class NewAccountLimiter {
public:
    NewAccountLimiter(int burst, int delaySeconds, int windowSeconds)
        : burst_(burst), delayMs_(int64_t{delaySeconds} * 1000), windowMs_(int64_t{windowSeconds} * 1000) {}

    // Counts a new account of `address` at `nowMs`; when refused, nothing is counted and the
    // result is the number of seconds to wait.
    std::optional<double> Attempt(const std::string& address, int64_t nowMs);

private:
    struct Run {
        int made = 0;
        int64_t lastMs = 0;
    };

    int burst_;
    int64_t delayMs_;
    int64_t windowMs_;
    std::mutex mutex_;
    std::unordered_map<std::string, Run> runs_;
    int64_t lastPruneMs_ = 0;
};

} // namespace Server
