#pragma once

#include <functional>
#include <vector>

namespace Engine {

// The listeners of a control's event, open to reading and replacing.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::vector<Listener>& Listeners() { return listeners; }
    size_t ListenerCount() const { return listeners.size(); }
    void Invoke(Args... args) {
        // A listener may replace the list while it runs.
        auto snapshot = listeners;
        for (auto& l : snapshot)
            if (l) l(args...);
    }

private:
    std::vector<Listener> listeners;
};

using ClickEvent = UIEvent<>;

} // namespace Engine
