/*
 * Holds durations in seconds and ready-made wait objects built from them, so that routines can
 * share one instance instead of constructing a wait each time.
 */
#pragma once
// Shared wait values for routines.
#include "engine/Routine.h"

namespace Quillon {

struct YieldConst {
    static constexpr float Time10ms = 0.01f;
    static constexpr float Time100ms = 0.1f;
    static constexpr float Time300ms = 0.3f;
    static constexpr float Time500ms = 0.5f;
    static constexpr float Time1s = 1.0f;
    static constexpr float Time3s = 3.0f;
    static constexpr float Time5s = 5.0f;

    // Inline static members are one object for the whole program, however many files include this
    // header. They are const because unrelated routines share them, so a wait must not carry state
    // of a single routine.
    static inline const Engine::EndOfFrame EndOfFrameWait{};
    static inline const Engine::NextPhysicsStep PhysicsStepWait{};
    static inline const Engine::WaitSeconds WaitFor10ms{Time10ms};
    static inline const Engine::WaitSeconds WaitFor100ms{Time100ms};
    static inline const Engine::WaitSeconds WaitFor300ms{Time300ms};
    static inline const Engine::WaitSeconds WaitFor500ms{Time500ms};
    static inline const Engine::WaitSeconds WaitFor1s{Time1s};
    static inline const Engine::WaitSeconds WaitFor3s{Time3s};
    static inline const Engine::WaitSeconds WaitFor5s{Time5s};
    static inline const Engine::WaitRealtime WaitForRealtime1s{Time1s};
    static inline const Engine::NextFrame WaitForNextFrame{};
};

} // namespace Quillon
