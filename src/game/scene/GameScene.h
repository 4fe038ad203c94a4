#pragma once
// The game scene a player sees from the first frame, online or not: the scrolling stack of lanes
// under the HUD.
namespace Engine {
class Scene;
}

namespace ProjectApp {

class GameController;
class Interface;
class LaneStackScroll;
class MapController;

struct GameSceneParts {
    GameController* game = nullptr;
    Interface* hud = nullptr;
    MapController* map = nullptr;
    LaneStackScroll* stack = nullptr;
};

class GameScene {
public:
    static GameSceneParts Create(Engine::Scene& scene);
};

} // namespace ProjectApp
