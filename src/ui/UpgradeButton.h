#pragma once
// Press and hold on a lane's upgrade button: one upgrade at the press, then faster and faster
// (0.3 s down to every 0.05 s) while it stays pressed and usable. The HUD's double-money button
// is one too: it follows whether a video can be watched.
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace Engine {
class Animator;
class Button;
} // namespace Engine

namespace ProjectApp {

class UpgradeButton : public Engine::Component {
public:
    static constexpr float FirstDelay = 0.3f, Acceleration = 0.05f, FastestDelay = 0.05f;
    static constexpr float EffectLifetime = 2.0f;

    bool BonusMultButton = false;
    bool UpgradeLineButton = false;
    Engine::Animator* myAnimator = nullptr;
    Engine::Button* myButton = nullptr;
    bool autoLogicStarted = false;
    std::vector<std::function<void()>> myEvents;
    Engine::Animator* bonusAnimator = nullptr;

    void Start() override;
    // A boost button is usable while a video can be watched and the period has a boost left.
    void FixedUpdate() override;
    void OnPointerDown(Engine::PointerEvent& e) override;
    void OnPointerUp(Engine::PointerEvent& e) override;

private:
    Engine::RoutineHandle repeat;
    Engine::Routine Repeat();
    bool Usable() const;
};

} // namespace ProjectApp
