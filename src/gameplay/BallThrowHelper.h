#pragma once
// The thrower's side of its animation events: which pose set shows (idle, throw, win), the
// release of the ball and the end of the throw; the poses follow the lane's speed upgrade.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Engine {
class PoseAnimator;
}

namespace ProjectApp {

class Level;

class BallThrowHelper : public Engine::Component {
public:
    static constexpr float DepthSpacing = 0.155f;

    Engine::PoseAnimator* IdleAnimation = nullptr;
    Engine::PoseAnimator* ThrowAnimation = nullptr;
    Engine::PoseAnimator* WinAnimation = nullptr;
    Engine::SceneObject* LockedSilhouette = nullptr;
    std::vector<std::string> ThrowAnimations; // names of the throw animation's clips
    std::vector<std::string> WinAnimations;
    int ThrowAmimID = 0;
    Level* myLevel = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void OnAnimationEvent(const std::string& name) override;

    void PlayIdle();
    void PlayThrow();
    void PlayWin();
    void StartThrowing() {}
    void ThrowFromHand();
    void EndThrowing();
};

} // namespace ProjectApp
