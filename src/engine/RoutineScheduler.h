#pragma once
// Runs every started routine: owns the coroutine frames and the waiting lists that the frame
// stages drain. Routines waiting on time sit in min-heaps, so a frame costs nothing for routines
// that are not due.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace Engine {

class Component;
struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first suspension. Refused (Error logged, invalid handle) when
    // the owner's object is inactive.
    RoutineHandle Start(Component& owner, Routine routine);
    // A routine that is running right now (it stops itself, or its owner) ends at its next
    // suspension.
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return slots_.size() - freeSlots_.size(); }

    // Frame stages.
    void ResumePhysicsStepWaiters();
    void ResumeFrameWaiters(); // game time, real time, next frame, conditions
    void ResumeEndOfFrameWaiters();

    // Called by the awaitables.
    void WaitGameTime(Routine::CoHandle h, double seconds);
    void WaitRealtime(Routine::CoHandle h, double seconds);
    void WaitNextFrame(Routine::CoHandle h);
    void WaitEndOfFrame(Routine::CoHandle h);
    void WaitPhysicsStep(Routine::CoHandle h);
    void WaitCondition(Routine::CoHandle h, WaitUntil& condition);
    void SetCurrent(std::uint32_t slot, std::coroutine_handle<> innermost);

private:
    enum class WaitKind : std::uint8_t { None, GameTime, Realtime, Other };
    struct Slot {
        Routine::CoHandle top;
        std::coroutine_handle<> current; // innermost suspended frame
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        WaitKind waitKind = WaitKind::None;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
        int frame; // frame it started waiting in
    };
    struct TimedWaiter {
        double wake;
        std::uint64_t order; // first come, first resumed among equal wake times
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct ConditionWaiter {
        std::uint32_t slot;
        std::uint32_t generation;
        WaitUntil* condition;
    };
    struct TimedHeap {
        std::vector<TimedWaiter> entries;
        std::size_t stale = 0;
    };

    Waiter Register(Routine::CoHandle h, WaitKind kind);
    bool IsCurrent(std::uint32_t slot, std::uint32_t generation) const;
    void Resume(std::uint32_t slot);
    void Release(std::uint32_t slot);
    void Push(TimedHeap& heap, double wake, const Waiter& w);
    void ResumeDue(TimedHeap& heap, double now);
    void ResumeList(std::vector<Waiter>& list, std::vector<Waiter>& scratch, bool laterFrameOnly);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextOrder_ = 0;
    TimedHeap gameTime_;
    TimedHeap realtime_;
    std::vector<TimedWaiter> dueScratch_;
    std::vector<Waiter> nextFrame_, nextFrameScratch_;
    std::vector<Waiter> endOfFrame_, endOfFrameScratch_;
    std::vector<Waiter> physicsStep_, physicsStepScratch_;
    std::vector<ConditionWaiter> conditions_, conditionScratch_;
};

} // namespace Engine
