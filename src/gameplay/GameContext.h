#pragma once
// The game scene's rule pieces, built by the scene's creation (GameScene::Create) and handed to
// the pieces above them that use them (the HUD, the card HUD), the way ServiceContext serves the
// server: a piece reads its collaborators here instead of looking them up. The accessors are for
// collaborators a piece cannot do without: an absent one is a programming error and throws
// (debug, release and tests alike); `map.get()` and friends stay for the pieces that work
// without one.
#include <memory>

#include "engine/Handle.h"

namespace ProjectApp {

class GameController;
class MapController;
class TutorialController;

struct GameContext {
    Engine::Handle<GameController> game;
    Engine::Handle<MapController> map;
    Engine::Handle<TutorialController> tutorial;

    GameController& Game() const;
    MapController& Map() const;
    TutorialController& Tutorial() const;
};

using GameContextPtr = std::shared_ptr<const GameContext>;

// The context a piece was handed; throws when it was made without one.
const GameContext& Need(const GameContextPtr& context, const char* who);

} // namespace ProjectApp
