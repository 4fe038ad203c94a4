#pragma once
// A listener registration owned by its listener: destroying or resetting a Subscription removes
// the listener from its dispatcher, unless that dispatcher is gone already. Controllers keep
// theirs in a Subscriptions member instead of pairing every AddListener with a RemoveListener.
#include <utility>
#include <vector>

#include "engine/Subscription.h"

namespace Quillon {

// The dispatchers hand out the engine's scoped registration, made with their lifetime.
using Subscription = Engine::Subscription;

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
