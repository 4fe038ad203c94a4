#pragma once
// The list of redeemable amounts: one card per row of "redeemCondition" not yet redeemed.
#include <cstdint>
#include <map>

#include "framework/timer/TimerInfo.h"
#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class redeemConditionVO;

class RedeemPanel : public RewardWindow {
public:
    static constexpr float OpenDelay = 0.2f;
    static RedeemPanel& Create(Engine::Transform& parent);

    void Init();
    void Open();
    void Close();
    void Refresh();
    // The balance line, "$ 0.00".
    void ShowBalance(float dollars);
    void OnCardClick(const redeemConditionVO& row);

    Engine::Button* BackBtn = nullptr;
    Engine::Label* GpCardText = nullptr;
    Engine::Transform* RedeemCardLayout = nullptr;
    std::map<std::int32_t, Engine::SceneObject*> cards;
    Quillon::TimerInfoPtr openTimer;

    void OnDestroy() override;

private:
    void Layout();
};

} // namespace ProjectApp
