#include "gameplay/HumanSkilletHelper.h"

#include "engine/anim/Animator.h"

namespace ProjectApp {

void HumanSkilletHelper::Start() { PlayIdle(); }

void HumanSkilletHelper::OnAnimationEvent(const std::string& name) {
    if (name == "PlayIdle") PlayIdle();
    else if (name == "PlayThrow") PlayThrow();
    else if (name == "PlayWin") PlayWin();
}

void HumanSkilletHelper::Show(Engine::PoseAnimator* shown) {
    for (Engine::PoseAnimator* pose : {IdleAnimation, ThrowAnimation, WinAnimation}) {
        if (!pose) continue;
        if (pose == shown)
            pose->Show();
        else
            pose->Hide();
    }
}

void HumanSkilletHelper::PlayIdle() { Show(IdleAnimation); }
void HumanSkilletHelper::PlayThrow() { Show(ThrowAnimation); }
void HumanSkilletHelper::PlayWin() { Show(WinAnimation); }

} // namespace ProjectApp
