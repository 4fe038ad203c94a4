#pragma once
// A subscription that is undone when it goes out of scope: keep one as a member instead of
// pairing an Add with a Remove by hand. Move-only; an empty one does nothing.
#include <functional>
#include <utility>

namespace Engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> undo) : undo(std::move(undo)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : undo(std::exchange(other.undo, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            undo = std::exchange(other.undo, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    bool Active() const { return static_cast<bool>(undo); }
    // Undoes it now (once).
    void Reset() {
        if (auto u = std::exchange(undo, nullptr)) u();
    }

private:
    std::function<void()> undo;
};

} // namespace Engine
