/*
 * Turns a thrower's animation events into visible poses and calls to its lane. OnAnimationEvent
 * picks a method by the event's name; the Play methods bring one pose set forward, while
 * ThrowFromHand and EndThrowing go on to the lane that Start looked up among the parents.
 * FixedUpdate keeps the speeds in line with the lane's speed upgrade.
 */
#include "gameplay/BallThrowHelper.h"

#include "engine/anim/Animator.h"
#include "gameplay/Level.h"

namespace ProjectApp {

void BallThrowHelper::Start() {
    myLevel = GetComponentInParent<Level>(true);
    for (Engine::PoseAnimator* pose : {IdleAnimation, ThrowAnimation, WinAnimation})
        if (pose) pose->zSpacing = DepthSpacing;
}

void BallThrowHelper::FixedUpdate() {
    if (!myLevel || !myLevel->Bought() || !myLevel->SpeedUpgrade) return;
    // The upgrade value is a percentage: 100 gives a scale of 1, 150 gives 1.5. Poses and human
    // animator must share the scale, or the throwing picture would drift from the ThrowFromHand
    // event.
    const float scale = 1.0f + static_cast<float>(myLevel->SpeedUpgrade->Value() - 100) / 100.0f;
    for (Engine::PoseAnimator* pose : {IdleAnimation, ThrowAnimation, WinAnimation})
        if (pose) pose->timeScale = scale;
    if (myLevel->HumanAnimator) myLevel->HumanAnimator->SetSpeed(scale);
}

void BallThrowHelper::OnAnimationEvent(const std::string& name) {
    if (name == "PlayIdle")
        PlayIdle();
    else if (name == "PlayThrow")
        PlayThrow();
    else if (name == "PlayWin")
        PlayWin();
    else if (name == "StartThrowing")
        StartThrowing();
    else if (name == "ThrowFromHand")
        ThrowFromHand();
    else if (name == "EndThrowing")
        EndThrowing();
}

void BallThrowHelper::PlayIdle() {
    if (LockedSilhouette) LockedSilhouette->SetActive(false);
    Engine::ShowOnly(IdleAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
}

void BallThrowHelper::PlayThrow() {
    Engine::ShowOnly(ThrowAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
    // An index outside the list still shows the throw pose but starts no clip.
    if (ThrowAnimation && ThrowAmimID >= 0 && ThrowAmimID < static_cast<int>(ThrowAnimations.size()))
        ThrowAnimation->PlayOnce(ThrowAnimations[static_cast<std::size_t>(ThrowAmimID)]);
}

void BallThrowHelper::PlayWin() {
    Engine::ShowOnly(WinAnimation, {IdleAnimation, ThrowAnimation, WinAnimation});
    if (WinAnimation && !WinAnimations.empty()) WinAnimation->PlayOnce(WinAnimations.front());
}

void BallThrowHelper::ThrowFromHand() {
    if (myLevel) myLevel->ThrowFromHand();
}

void BallThrowHelper::EndThrowing() {
    if (myLevel) myLevel->PlayHuman(Storage::HumanState::Idle);
}

} // namespace ProjectApp
