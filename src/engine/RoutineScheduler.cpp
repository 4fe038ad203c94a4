/*
 * Keeps each started routine in a reusable slot and resumes it from the list or heap its awaitable
 * registered it in. Waiting entries hold a slot index and a generation instead of a frame pointer,
 * so stopping a routine leaves its entries in place and they are recognised as outdated when
 * reached. Every resumption goes through Resume, which releases the slot once the top frame is
 * done or a stop was requested. Routine code can start and stop other routines while it runs, so
 * slot references must not be kept across a resume.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/Component.h"
#include "engine/EngineLog.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace Engine {
namespace {

// Min-heap on wake time, ties in arrival order.
bool Later(const auto& a, const auto& b) {
    // The standard heap functions keep the greatest element in front, so the comparison is
    // reversed: of wakes 2.0 and 1.5, Later ranks 1.5 higher and it is popped first.
    return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
}

std::string Describe(const Component& owner) {
    return "in a routine of " + owner.TypeName() + " on \"" + owner.GameObject().Name() + "\"";
}

} // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_)
        if (s.inUse) s.top.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::CoHandle frame = routine.Release();
    if (!frame) return {}; // a moved-from routine: nothing to run
    if (!owner.GameObject().ActiveInHierarchy()) {
        // Release has already taken the frame out of the Routine, so this path has to destroy it
        // itself.
        frame.destroy();
        EngineLog::Error("Routine could not be started because the object \"" + owner.GameObject().Name() +
                         "\" is inactive");
        return {};
    }
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.top = frame;
    s.current = s.top;
    s.owner = &owner;
    s.inUse = true;
    s.running = false;
    s.stopRequested = false;
    s.waitKind = WaitKind::None;
    // Both must be set before Resume, because the first co_await finds its slot through the
    // promise.
    s.top.promise().scheduler = this;
    s.top.promise().slot = index;
    owner.routines_.push_back(index);
    // Built before Resume: the routine may finish inside it, and Release then raises the slot's
    // generation. The caller gets a handle that is valid but no longer running.
    const RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsCurrent(std::uint32_t slot, std::uint32_t generation) const {
    // The generation tells apart successive users of a slot: after slot 3 is released at
    // generation 0 its next user has generation 1, and an old {3, 0} no longer matches.
    return slot < slots_.size() && slots_[slot].inUse && slots_[slot].generation == generation;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.Valid() && IsCurrent(handle.slot, handle.generation) && !slots_[handle.slot].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.Valid() || !IsCurrent(handle.slot, handle.generation)) return;
    Slot& s = slots_[handle.slot];
    // A frame that is executing, or is further up the call stack because it started another
    // routine, cannot be destroyed yet. Resume releases it when control comes back.
    if (s.running)
        s.stopRequested = true;
    else
        Release(handle.slot);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Copy: releasing edits the owner's list.
    const std::vector<std::uint32_t> owned = owner.routines_;
    for (std::uint32_t slot : owned)
        Stop({slot, slots_[slot].generation});
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    slots_[slot].running = true;
    slots_[slot].waitKind = WaitKind::None;
    // Enters the innermost frame and returns when the chain suspends or ends; moves between parent
    // and child happen inside this one call.
    slots_[slot].current.resume();
    // The routine may have started others, so slots_ may have moved.
    Slot& s = slots_[slot];
    s.running = false;
    // Checked before stopRequested, so an exception that ended the top routine is logged even if a
    // stop was requested meanwhile. Errors of nested routines arrive here only if no parent caught
    // them.
    if (s.top.done()) {
        if (s.top.promise().error) {
            try {
                std::rethrow_exception(s.top.promise().error);
            } catch (const std::exception& e) {
                EngineLog::Exception(e.what(), Describe(*s.owner));
            } catch (...) {
                EngineLog::Exception("unknown exception", Describe(*s.owner));
            }
        }
        Release(slot);
    } else if (s.stopRequested) {
        Release(slot);
    }
}

void RoutineScheduler::Release(std::uint32_t slot) {
    Slot& s = slots_[slot];
    // The heap entry cannot be removed cheaply, so it is only counted for the sweep in Push.
    // Resume resets waitKind first, so a routine that ends by itself is not counted.
    if (s.waitKind == WaitKind::GameTime) ++gameTime_.stale;
    if (s.waitKind == WaitKind::Realtime) ++realtime_.stale;
    const Routine::CoHandle frame = s.top;
    auto& owned = s.owner->routines_;
    if (auto it = std::find(owned.begin(), owned.end(), slot); it != owned.end()) {
        *it = owned.back();
        owned.pop_back();
    }
    // The generation has to survive the reset, raised by one, or old handles and waiting entries
    // would match the slot's next user.
    const std::uint32_t nextGeneration = s.generation + 1;
    s = Slot{};
    s.generation = nextGeneration;
    freeSlots_.push_back(slot);
    // Last, because the frame's destructors may start or stop other routines.
    frame.destroy();
}

void RoutineScheduler::SetCurrent(std::uint32_t slot, std::coroutine_handle<> innermost) {
    slots_[slot].current = innermost;
}

RoutineScheduler::Waiter RoutineScheduler::Register(Routine::CoHandle h, WaitKind kind) {
    const std::uint32_t slot = h.promise().slot;
    Slot& s = slots_[slot];
    // A nested routine shares its parent's slot, so h may be any frame of the chain; it becomes
    // the one to resume.
    s.current = h;
    s.waitKind = kind;
    return Waiter{slot, s.generation, time_.frameCount};
}

void RoutineScheduler::Push(TimedHeap& heap, double wake, const Waiter& w) {
    // Stopped routines leave their entries behind; sweep them once they outnumber the live ones.
    if (heap.stale > 64 && heap.stale * 2 > heap.entries.size()) {
        std::erase_if(heap.entries,
                      [this](const TimedWaiter& t) { return !IsCurrent(t.slot, t.generation); });
        // Erasing breaks the heap order, so it is rebuilt before the push below relies on it.
        std::make_heap(heap.entries.begin(), heap.entries.end(), Later<TimedWaiter, TimedWaiter>);
        heap.stale = 0;
    }
    heap.entries.push_back({wake, nextOrder_++, w.slot, w.generation});
    std::push_heap(heap.entries.begin(), heap.entries.end(), Later<TimedWaiter, TimedWaiter>);
}

void RoutineScheduler::WaitGameTime(Routine::CoHandle h, double seconds) {
    Push(gameTime_, time_.timeAsDouble + seconds, Register(h, WaitKind::GameTime));
}

void RoutineScheduler::WaitRealtime(Routine::CoHandle h, double seconds) {
    Push(realtime_, time_.realtimeAsDouble + seconds, Register(h, WaitKind::Realtime));
}

void RoutineScheduler::WaitNextFrame(Routine::CoHandle h) {
    nextFrame_.push_back(Register(h, WaitKind::Other));
}

void RoutineScheduler::WaitEndOfFrame(Routine::CoHandle h) {
    endOfFrame_.push_back(Register(h, WaitKind::Other));
}

void RoutineScheduler::WaitPhysicsStep(Routine::CoHandle h) {
    physicsStep_.push_back(Register(h, WaitKind::Other));
}

void RoutineScheduler::WaitCondition(Routine::CoHandle h, WaitUntil& condition) {
    const Waiter w = Register(h, WaitKind::Other);
    // The pointer leads into the waiting coroutine's frame, so it may be followed only after
    // IsCurrent has confirmed that the routine still exists.
    conditions_.push_back({w.slot, w.generation, &condition});
}

void RoutineScheduler::ResumeDue(TimedHeap& heap, double now) {
    // Collect first: a routine that waits again for no time must not run twice in one pass.
    dueScratch_.clear();
    while (!heap.entries.empty() && heap.entries.front().wake <= now + kTimeTolerance) {
        std::pop_heap(heap.entries.begin(), heap.entries.end(), Later<TimedWaiter, TimedWaiter>);
        dueScratch_.push_back(heap.entries.back());
        heap.entries.pop_back();
    }
    for (const TimedWaiter& t : dueScratch_) {
        // Checked at the moment of resuming, since a routine earlier in this pass may have stopped
        // this one. Such an entry has left the heap and comes off the stale count.
        if (IsCurrent(t.slot, t.generation))
            Resume(t.slot);
        else if (heap.stale > 0)
            --heap.stale;
    }
}

void RoutineScheduler::ResumeList(std::vector<Waiter>& list, std::vector<Waiter>& scratch,
                                  bool laterFrameOnly) {
    scratch.clear();
    // Routines that wait again while being resumed append to the emptied list, so they wait for
    // the next pass and do not disturb this loop.
    std::swap(list, scratch);
    for (const Waiter& w : scratch) {
        if (!IsCurrent(w.slot, w.generation)) continue;
        // A routine that began waiting in frame 10, before this stage, is put back in frame 10 and
        // resumed in frame 11.
        if (laterFrameOnly && w.frame == time_.frameCount)
            list.push_back(w);
        else
            Resume(w.slot);
    }
    scratch.clear();
}

void RoutineScheduler::ResumePhysicsStepWaiters() {
    ResumeList(physicsStep_, physicsStepScratch_, false);
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
    ResumeList(endOfFrame_, endOfFrameScratch_, false);
}

void RoutineScheduler::ResumeFrameWaiters() {
    // Time waiters go first. If one of them then awaits NextFrame, the frame check holds it until
    // the next frame; if it awaits a condition, that is tested again below.
    ResumeDue(gameTime_, time_.timeAsDouble);
    ResumeDue(realtime_, time_.realtimeAsDouble);
    ResumeList(nextFrame_, nextFrameScratch_, true);

    conditionScratch_.clear();
    std::swap(conditions_, conditionScratch_);
    for (const ConditionWaiter& c : conditionScratch_) {
        if (!IsCurrent(c.slot, c.generation)) continue;
        bool ready;
        try {
            ready = c.condition->Satisfied();
        } catch (...) {
            // Stored in the awaitable and treated as ready, so await_resume rethrows it inside the
            // routine, which can catch it.
            c.condition->error = std::current_exception();
            ready = true;
        }
        if (ready)
            Resume(c.slot);
        else
            conditions_.push_back(c);
    }
    conditionScratch_.clear();
}

} // namespace Engine
