#pragma once
// Explains a row's conditions, with the "+" buttons pulsing and a hand blinking beside them.
#include <optional>
#include <vector>

#include "config/localisation/Translator.h"
#include "config/redeemConditionVO.h"
#include "framework/timer/TimerInfo.h"
#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class TipsWindow : public RewardWindow {
public:
    static constexpr float HandBlink = 0.3f;
    static TipsWindow& Create(Engine::Transform& parent);

    void Init();
    void Open(const redeemConditionVO& row);
    void Close();

    Engine::Label* ActiveDaysLab = nullptr;
    Engine::Label* LevelLab = nullptr;
    Engine::Label* PropLab = nullptr;
    std::vector<Engine::SceneObject*> PlusAnims;
    Engine::SceneObject* HandAnimGo = nullptr;
    Engine::Button* CloseBtn = nullptr;
    // Starts empty, so code that reads the row has to test it first.
    std::optional<redeemConditionVO> curVo;
    Quillon::TimerInfoPtr timerInfo;

    void OnDestroy() override;

private:
    void StopBlink();
    void Retranslate();
    LanguageListener language;
    int ticks = 0;
};

} // namespace ProjectApp
