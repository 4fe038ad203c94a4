#pragma once
// A registration that is undone when it goes out of scope: keep one as a member instead of pairing
// an Add with a Remove by hand (engine hooks, dispatcher listeners). Move-only; an empty one does
// nothing. One made with the lifetime of what it registered with is not undone once that is gone.
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> undo) : undo(std::move(undo)) {}
    // `ownerAlive` expires with the registry; `undo` runs at most once, while it lives.
    Subscription(std::weak_ptr<const void> ownerAlive, std::function<void()> undo)
        : owner(std::move(ownerAlive)), guarded(true), undo(std::move(undo)) {}
    Subscription(Subscription&& other) noexcept
        : owner(std::move(other.owner)), guarded(std::exchange(other.guarded, false)),
          undo(std::exchange(other.undo, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            owner = std::move(other.owner);
            guarded = std::exchange(other.guarded, false);
            undo = std::exchange(other.undo, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    bool Active() const { return static_cast<bool>(undo); }
    // Undoes it now (once); later resets do nothing.
    void Reset() {
        auto pending = std::exchange(undo, nullptr);
        if (pending && !(guarded && owner.expired())) pending();
        owner.reset();
        guarded = false;
    }

private:
    std::weak_ptr<const void> owner;
    bool guarded = false;
    std::function<void()> undo;
};

} // namespace Engine
