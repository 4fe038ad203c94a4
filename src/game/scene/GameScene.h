#pragma once
// The game scene a player sees from the first frame, online or not: the scrolling stack of lanes
// under the HUD.
#include "gameplay/GameContext.h"

namespace Engine {
class Scene;
}

namespace ProjectApp {

class GameController;
class Interface;
class LaneStackScroll;
class MapController;
class TutorialController;

struct GameSceneParts {
    GameController* game = nullptr;
    Interface* hud = nullptr;
    MapController* map = nullptr;
    LaneStackScroll* stack = nullptr;
    TutorialController* tutorial = nullptr;
    // What the scene's creation handed to the HUD and the card HUD.
    GameContextPtr context;
};

class GameScene {
public:
    static GameSceneParts Create(Engine::Scene& scene);
};

} // namespace ProjectApp
