#pragma once
// A list of parameterless callbacks (the coin, level and purchase notices): listeners are found
// again by equality, so a lane can unregister exactly what it registered.
#include <algorithm>
#include <vector>

#include "framework/Delegate.h"

namespace ProjectApp {

class GameCallback {
public:
    using Listener = Quillon::Delegate<void()>;

    GameCallback& operator+=(Listener listener) {
        listeners.push_back(std::move(listener));
        return *this;
    }
    // Removes the last registration equal to `listener`, if any.
    GameCallback& operator-=(const Listener& listener) {
        auto it = std::find(listeners.rbegin(), listeners.rend(), listener);
        if (it != listeners.rend()) listeners.erase(std::next(it).base());
        return *this;
    }
    // Listeners added or removed while it runs take effect from the next call. The outermost
    // call reuses one snapshot, so a notice per knocked skittle allocates nothing once warm.
    void Invoke() const {
        if (depth > 0) {
            const std::vector<Listener> nested = listeners;
            for (const Listener& l : nested)
                l();
            return;
        }
        ++depth;
        snapshot.assign(listeners.begin(), listeners.end());
        try {
            for (const Listener& l : snapshot)
                l();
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
};

} // namespace ProjectApp
