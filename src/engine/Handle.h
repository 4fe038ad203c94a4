#pragma once
// Weak references to scene objects and components. Anything that may be destroyed while someone
// still remembers it is observed through a Handle; using a dead one is a checked error.
#include <concepts>
#include <memory>
#include <stdexcept>

namespace Engine {

class DeadHandleError : public std::logic_error {
public:
    DeadHandleError() : std::logic_error("the object behind this handle has been destroyed") {}
};

// Base of everything a Handle can observe: a shared liveness flag that outlives the object.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    std::shared_ptr<const bool> LifeToken() const { return alive_; }

protected:
    ~Lifetime() { *alive_ = false; }
    void MarkDestroyed() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(T& target) : target_(&target), alive_(target.LifeToken()) {}
    Handle(T* target) : target_(target), alive_(target ? target->LifeToken() : nullptr) {}
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Handle(const Handle<U>& other)
        : target_(other.target_), alive_(other.alive_) {}

    bool alive() const { return alive_ && *alive_; }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? target_ : nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    // Two handles are equal when they observe the same target, dead or not.
    template <class U> bool operator==(const Handle<U>& other) const { return alive_ == other.alive_; }

private:
    template <class U> friend class Handle;
    T& Checked() const {
        if (!alive()) throw DeadHandleError();
        return *target_;
    }
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

} // namespace Engine
