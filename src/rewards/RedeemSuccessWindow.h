#pragma once
// Tells the player the request is on its way, with two rounds of confetti.
#include <vector>

#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Transform;
} // namespace Engine

namespace ProjectApp {

class RedeemSuccessWindow : public RewardWindow {
public:
    static constexpr float SecondBurst = 1.5f;
    static RedeemSuccessWindow& Create(Engine::Transform& parent);

    void Init();
    void Open();
    void Close();

    Engine::Button* OkBtn = nullptr;
    std::vector<Engine::SceneObject*> Effects;

private:
    void PlayEffects();
};

} // namespace ProjectApp
