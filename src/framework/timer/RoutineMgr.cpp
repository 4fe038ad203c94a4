/*
 * Delays a callback with a routine that suspends once per frame. Its parameters are taken by
 * value, so they live in the coroutine's own state between frames.
 */
#include "framework/timer/RoutineMgr.h"

namespace Quillon {

namespace {
Engine::Routine AfterFrames(int frames, std::function<void()> func) {
    for (int i = 0; i < frames; ++i)
        co_await Engine::NextFrame{};
    func();
}
} // namespace

void RoutineMgr::WaitForFrames(int frames, std::function<void()> func) {
    if (frames <= 0) {
        func();
        return;
    }
    StartRoutine(AfterFrames(frames, std::move(func)));
}

} // namespace Quillon
