#pragma once
// A move-only callable holder that keeps callables of up to Capacity bytes inside itself, so
// storing a lambda with a few handles in it costs no heap allocation (std::function keeps only
// two pointers' worth in place). Bigger callables are held on the heap.
#include <concepts>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 64> class SmallFunction;

template <class R, class... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity> {
public:
    // Whether a callable of type F is kept in place.
    template <class F>
    static constexpr bool
        StoredInPlace = sizeof(F) <= Capacity &&
                        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) SmallFunction(F&& f) {
        using T = std::remove_cvref_t<F>;
        // An empty std::function or a null function pointer makes an empty holder, as it would
        // make an empty std::function.
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value)
            if (!f) return;
        if constexpr (StoredInPlace<T>) {
            ::new (static_cast<void*>(buffer_)) T(std::forward<F>(f));
            ops_ = &InPlaceOps<T>;
        } else {
            *reinterpret_cast<T**>(buffer_) = new T(std::forward<F>(f));
            ops_ = &OnHeapOps<T>;
        }
    }
    SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Calling an empty holder throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

private:
    template <class T> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept; // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };
    template <class T> static T& InPlace(void* storage) { return *std::launder(static_cast<T*>(storage)); }
    template <class T> static T*& OnHeap(void* storage) { return *static_cast<T**>(storage); }

    template <class T>
    static constexpr Ops InPlaceOps{
        [](void* s, Args&&... args) -> R { return std::invoke(InPlace<T>(s), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept {
            ::new (to) T(std::move(InPlace<T>(from)));
            InPlace<T>(from).~T();
        },
        [](void* s) noexcept { InPlace<T>(s).~T(); }};
    template <class T>
    static constexpr Ops OnHeapOps{
        [](void* s, Args&&... args) -> R { return std::invoke(*OnHeap<T>(s), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept { OnHeap<T>(to) = OnHeap<T>(from); },
        [](void* s) noexcept { delete OnHeap<T>(s); }};

    void TakeFrom(SmallFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace Engine
