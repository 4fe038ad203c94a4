/*
 * Turns the scene's optional piece handles into references: each accessor goes through Present,
 * which throws and names the piece when its handle is empty.
 */
#include "gameplay/GameContext.h"

#include <stdexcept>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/MapController.h"
#include "gameplay/TutorialController.h"

namespace ProjectApp {

namespace {

template <class T> T& Present(const Engine::Handle<T>& piece, const char* what) {
    if (T* p = piece.get()) return *p;
    throw std::logic_error(std::string("the game scene has no ") + what);
}

} // namespace

GameController& GameContext::Game() const {
    return Present(game, "game controller");
}

MapController& GameContext::Map() const {
    return Present(map, "map");
}

TutorialController& GameContext::Tutorial() const {
    return Present(tutorial, "tutorial");
}

// Checks the context pointer itself; the accessors then check the single pieces. `who` names the
// caller in the error.
const GameContext& Need(const GameContextPtr& context, const char* who) {
    if (!context) throw std::logic_error(std::string(who) + " was made without the game scene's context");
    return *context;
}

} // namespace ProjectApp
