/*
 * Moves ownership of coroutine frames and passes control between them and the scheduler. A nested
 * routine inherits its parent's scheduler and slot, so a whole chain of awaits occupies one slot,
 * whose current frame is the innermost one. The other awaitables hand their handle to the
 * scheduler and are resumed from its frame stages.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::CoHandle Routine::Release() noexcept {
    // Nulling handle_ keeps this object's destructor from destroying a frame the caller now owns.
    CoHandle h = handle_;
    handle_ = {};
    return h;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle self) noexcept {
    promise_type& p = self.promise();
    // Without a continuation this is the top routine: the no-op handle returns control to
    // RoutineScheduler::Resume, which then finds the frame done.
    if (!p.continuation) return std::noop_coroutine();
    p.scheduler->SetCurrent(p.slot, p.continuation);
    return p.continuation;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(CoHandle parent) noexcept {
    promise_type& pp = parent.promise();
    promise_type& cp = child.promise();
    cp.scheduler = pp.scheduler;
    cp.slot = pp.slot;
    cp.continuation = parent;
    pp.scheduler->SetCurrent(pp.slot, child);
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitGameTime(h, seconds);
}

void WaitRealtime::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitRealtime(h, seconds);
}

void NextFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitNextFrame(h);
}

void EndOfFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitEndOfFrame(h);
}

void NextPhysicsStep::await_suspend(Routine::CoHandle h) const {
    h.promise().scheduler->WaitPhysicsStep(h);
}

void WaitUntil::await_suspend(Routine::CoHandle h) {
    // The awaitable lives in the suspended frame, so the scheduler can keep its address for as
    // long as that frame exists.
    h.promise().scheduler->WaitCondition(h, *this);
}

} // namespace Engine
