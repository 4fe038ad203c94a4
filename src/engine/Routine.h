#pragma once
// Stepwise timed routines: C++20 coroutines owned by a component. A routine runs synchronously
// from StartRoutine until its first co_await, then resumes at the frame stage its awaitable names:
//
//   Engine::Routine Blink(Label& label) {
//       while (true) {
//           label.SetVisible(!label.Visible());
//           co_await Engine::WaitSeconds(0.5f);
//       }
//   }
//
// Awaiting another Routine runs it as a nested step; an exception in it surfaces at the co_await.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

#include "engine/RoutineFramePool.h"

namespace Engine {

class RoutineScheduler;

// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
    std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool Valid() const { return slot != std::numeric_limits<std::uint32_t>::max(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::coroutine_handle<> continuation; // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from a recycling pool: routines start per hit and per throw.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Free(frame, size);
        }
    };

    struct NestedAwaiter {
        CoHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
        void await_resume() const;
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

    // Hands the coroutine frame over to the scheduler.
    CoHandle Release() noexcept;

private:
    explicit Routine(CoHandle handle) noexcept : handle_(handle) {}
    CoHandle handle_;
};

// Resumes once game time has advanced by `seconds` (never while timeScale is 0).
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resumes once real (unscaled) time has advanced by `seconds`.
struct WaitRealtime {
    explicit WaitRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resumes after Update of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resumes after rendering of the current frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step (FixedUpdate, simulation and contacts done).
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Checked at once, then after each frame's Update until the condition holds. A throwing
// predicate raises its exception at the co_await.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate, bool expected = true)
        : predicate(std::move(predicate)), expected(expected) {}
    std::function<bool()> predicate;
    bool expected;
    std::exception_ptr error;

    bool Satisfied() const { return predicate() == expected; }
    bool await_ready() const { return Satisfied(); }
    void await_suspend(Routine::CoHandle h);
    void await_resume() const {
        if (error) std::rethrow_exception(error);
    }
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> predicate) : WaitUntil(std::move(predicate), false) {}
};

} // namespace Engine
