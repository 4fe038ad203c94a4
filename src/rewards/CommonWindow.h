#pragma once
// Today's redemptions are used up: a countdown to the next server day.
#include <cstdint>
#include <string>

#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class CommonWindow : public RewardWindow {
public:
    static CommonWindow& Create(Engine::Transform& parent);

    void Init();
    void Open();
    void Close();
    void Update() override;

    // "hh:mm:ss" from a server time (seconds since midnight) to the next midnight.
    static std::string Countdown(std::int64_t secondsOfDay);

    Engine::Button* OkBtn = nullptr;
    Engine::Label* CdLabel = nullptr;
};

} // namespace ProjectApp
