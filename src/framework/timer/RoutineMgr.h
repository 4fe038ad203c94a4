#pragma once
// Runs routines that belong to no particular component; they stop with the manager's object.
#include <functional>

#include "engine/Routine.h"
#include "framework/module/BaseMonoMgr.h"

namespace Quillon {

class RoutineMgr : public BaseMonoMgr<RoutineMgr> {
public:
    static constexpr const char* TypeName = "RoutineMgr";

    Engine::RoutineHandle StartRoutine(Engine::Routine routine) {
        return Component::StartRoutine(std::move(routine));
    }
    void StopRoutine(Engine::RoutineHandle handle) { Component::StopRoutine(handle); }
    void StopAllRoutine() { StopAllRoutines(); }
    // Calls func after `frames` frame boundaries; at once when frames <= 0.
    void WaitForFrames(int frames, std::function<void()> func);
};

} // namespace Quillon
