#pragma once
// The simpler thrower: its pose sets loop by themselves and its animation events only choose which
// one shows. The lane's release and end-of-throw events stay with the `BallThrowHelper` beside it.
#include <string>

#include "engine/Component.h"

namespace Engine {
class PoseAnimator;
}

namespace ProjectApp {

class HumanSkilletHelper : public Engine::Component {
public:
    Engine::PoseAnimator* IdleAnimation = nullptr;
    Engine::PoseAnimator* ThrowAnimation = nullptr;
    Engine::PoseAnimator* WinAnimation = nullptr;

    void Start() override;
    void OnAnimationEvent(const std::string& name) override;

    void PlayIdle();
    void PlayThrow();
    void PlayWin();
};

} // namespace ProjectApp
