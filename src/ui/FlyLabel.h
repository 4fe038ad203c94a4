#pragma once
// A flying "+$" label: it rises, fades and removes itself.
#include <any>
#include <string>

#include "engine/Component.h"

namespace Engine {
class Label;
}

namespace ProjectApp {

class FlyLabel : public Engine::Component {
public:
    static constexpr float Rise = 160.0f;   // design pixels
    static constexpr float Lifetime = 1.0f; // seconds

    Engine::Label* MoneyLabel = nullptr;

    void OnMessage(const std::string& name, const std::any& arg) override;
    void Destroy();
};

} // namespace ProjectApp
