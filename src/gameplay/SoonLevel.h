#pragma once
// The plate above the last lanes: from player level 79 on it announces more lanes to come.
#include "config/localisation/Translator.h"
#include "engine/Component.h"

namespace Engine {
class Label;
}

namespace ProjectApp {

class SoonLevel : public Engine::Component {
public:
    static constexpr int ShowAfterLevel = 78;
    static constexpr int FontSize = 28;

    Engine::Label* Label = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Draw();

private:
    bool listening = false;
    LanguageListener language;
};

} // namespace ProjectApp
