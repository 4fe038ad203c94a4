#pragma once
// One condition row of the redemption window: its text, its progress while unmet, a tick once
// met, and a blinking hint that points the player at it.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "framework/timer/TimerInfo.h"

namespace Engine {
class Image;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class RedeemCondition : public Engine::Component {
public:
    static constexpr int HintTicks = 5;
    static constexpr float HintInterval = 0.4f;

    static RedeemCondition& Create(Engine::Transform& parent, int row);

    void Refresh(const std::string& text, int progress, int total);
    // Blinks the hint for 2 s, then runs `done`.
    void Hint(std::function<void()> done);

    Engine::Label* DesLabel = nullptr;
    Engine::Label* ProgressLabel = nullptr;
    Engine::Image* FinishImg = nullptr;
    Engine::Image* HintImg = nullptr;
    bool IsFinish = false;

    void OnDestroy() override;

private:
    Quillon::TimerInfoPtr hintTimer;
};

} // namespace ProjectApp
