#pragma once
// The developer window: add levels and coins, unlock lanes, upgrade a lane, clear the data,
// switch the language. Opened by its button in debug builds of the channel, and by Home.
#include "engine/Component.h"

namespace Engine {
class Label;
class Scene;
} // namespace Engine

namespace ProjectApp {

class DebugWindow : public Engine::Component {
public:
    static constexpr int LevelsPerClick = 10;
    static constexpr const char* CoinsPerClick = "1000000000000";

    // Builds the window (closed) and its opening button under the HUD's tree.
    static DebugWindow& Create(Engine::Scene& scene, Engine::Transform& hud);

    Engine::SceneObject* window = nullptr;
    Engine::Label* laneLabel = nullptr;
    Engine::Label* message = nullptr;
    int lane = 0;

    void Toggle();
    void Update() override;

private:
    void Do(const char* what, void (*command)(DebugWindow&));
    void ShowLane();
};

} // namespace ProjectApp
