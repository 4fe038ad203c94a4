#pragma once
// A listener registration owned by its listener: destroying or resetting a Subscription removes
// the listener from its dispatcher, unless that dispatcher is gone already. Controllers keep
// theirs in a Subscriptions member instead of pairing every AddListener with a RemoveListener.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quillon {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // `dispatcherAlive` expires with the dispatcher; `remove` runs at most once, while it lives.
    Subscription(std::weak_ptr<const void> dispatcherAlive, std::function<void()> remove)
        : alive_(std::move(dispatcherAlive)), remove_(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept
        : alive_(std::move(other.alive_)), remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            alive_ = std::move(other.alive_);
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now; later resets do nothing.
    void Reset() {
        auto remove = std::exchange(remove_, nullptr);
        if (remove && !alive_.expired()) remove();
        alive_.reset();
    }

private:
    std::weak_ptr<const void> alive_;
    std::function<void()> remove_;
};

// The subscriptions of one owner, ended together, the latest first.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    Subscriptions& operator+=(Subscription subscription) {
        list_.push_back(std::move(subscription));
        return *this;
    }
    void Clear() {
        while (!list_.empty()) {
            Subscription last = std::move(list_.back());
            list_.pop_back();
        }
    }
    bool Empty() const noexcept { return list_.empty(); }

private:
    std::vector<Subscription> list_;
};

} // namespace Quillon
