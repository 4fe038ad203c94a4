/*
 * Maps three animation event names to pose sets; each Play method hands all three animators to
 * ShowOnly with the one to show, and Start begins with idle.
 */
#include "gameplay/HumanSkilletHelper.h"

#include "engine/anim/Animator.h"

namespace ProjectApp {

void HumanSkilletHelper::Start() {
    PlayIdle();
}

// An unmatched name changes nothing, so the current pose stays.
void HumanSkilletHelper::OnAnimationEvent(const std::string& name) {
    if (name == "PlayIdle")
        PlayIdle();
    else if (name == "PlayThrow")
        PlayThrow();
    else if (name == "PlayWin")
        PlayWin();
}

void HumanSkilletHelper::PlayIdle() {
    Engine::ShowOnly(IdleAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
}

void HumanSkilletHelper::PlayThrow() {
    Engine::ShowOnly(ThrowAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
}

void HumanSkilletHelper::PlayWin() {
    Engine::ShowOnly(WinAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
}

} // namespace ProjectApp
