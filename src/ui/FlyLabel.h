#pragma once
// A flying "+$" label: it rises, fades and goes back to the HUD's spare labels (or removes
// itself without a HUD).
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/anim/TweenSystem.h"

namespace Engine {
class Label;
}

namespace ProjectApp {

class FlyLabel : public Engine::Component {
public:
    static constexpr float Rise = 160.0f;   // design pixels
    static constexpr float Lifetime = 1.0f; // seconds

    Engine::Label* MoneyLabel = nullptr;

    // Shows "+$" and the amount, and starts the rise and fade from where the label stands.
    void Launch(std::string_view money);
    void Destroy();

private:
    std::string text; // reused from one flight to the next
    Engine::TweenRef rise, fade;
};

} // namespace ProjectApp
