#pragma once
// Whether a rewarded video can be watched, shared by every video button: the ads controller sets
// CanWatch and calls Loaded when a video became ready and Opened when one starts.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ProjectApp {

// Callbacks with a token each, so that a button going away takes its own callbacks with it.
class xAdsCallbacks {
public:
    using Token = std::uint64_t;

    Token Add(std::function<void()> callback) {
        entries.emplace_back(++last, std::move(callback));
        return last;
    }
    void Remove(Token token) {
        std::erase_if(entries, [token](const auto& e) { return e.first == token; });
    }
    void Invoke() const {
        // A copy: a callback may add or remove callbacks.
        const auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e.second) e.second();
    }
    std::size_t Count() const { return entries.size(); }

private:
    std::vector<std::pair<Token, std::function<void()>>> entries;
    Token last = 0;
};

struct xAdsWatchedStatus {
    bool CanWatch = false;
    xAdsCallbacks Loaded;
    xAdsCallbacks Opened;
};

class xAds {
public:
    static inline xAdsWatchedStatus RewardedVideoStatus;
    // Back to "no video" with no callbacks (tests, a restart).
    static void Reset() { RewardedVideoStatus = {}; }
};

} // namespace ProjectApp
