#pragma once
// The rules' notices (coins, level, a lane bought or opened, a ball finished...): the layers above
// the rules (HUD, cards) listen here instead of being called by them. Listeners are found again by
// equality, so a lane can unregister exactly what it registered; or a listener keeps the scoped
// Subscription that Subscribe returns, which undoes itself and outliving the notice is harmless.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Subscription.h"
#include "framework/Delegate.h"

namespace ProjectApp {

template <class... Args> class GameEvent {
public:
    using Listener = Quillon::Delegate<void(Args...)>;

    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    GameEvent& operator+=(Listener listener) {
        listeners.push_back(std::move(listener));
        return *this;
    }
    // Removes the last registration equal to `listener`, if any.
    GameEvent& operator-=(const Listener& listener) {
        auto it = std::find(listeners.rbegin(), listeners.rend(), listener);
        if (it != listeners.rend()) listeners.erase(std::next(it).base());
        return *this;
    }
    template <class F> [[nodiscard]] Engine::Subscription Subscribe(F&& f) {
        Listener listener = Listener::From(std::forward<F>(f));
        *this += listener;
        std::weak_ptr<GameEvent*> self = alive;
        return Engine::Subscription([self, listener] {
            if (auto event = self.lock()) **event -= listener;
        });
    }
    // Listeners added or removed while it runs take effect from the next call. The outermost
    // call reuses one snapshot, so a notice per knocked skittle allocates nothing once warm.
    void Invoke(Args... args) const {
        if (depth > 0) {
            const std::vector<Listener> nested = listeners;
            for (const Listener& l : nested)
                l(args...);
            return;
        }
        ++depth;
        snapshot.assign(listeners.begin(), listeners.end());
        try {
            for (const Listener& l : snapshot)
                l(args...);
        } catch (...) {
            --depth;
            throw;
        }
        --depth;
    }
    std::size_t Count() const { return listeners.size(); }
    void Clear() { listeners.clear(); }

private:
    std::vector<Listener> listeners;
    mutable std::vector<Listener> snapshot;
    mutable int depth = 0;
    // What a Subscription checks before undoing itself: gone with the notice.
    std::shared_ptr<GameEvent*> alive = std::make_shared<GameEvent*>(this);
};

using GameCallback = GameEvent<>;

} // namespace ProjectApp
