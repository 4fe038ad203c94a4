/*
 * Destroys its object at the first fixed step that finds no map or rush.
 */
#include "gameplay/RushFloorFlame.h"

#include "engine/Scene.h"
#include "gameplay/MapController.h"

namespace ProjectApp {

void RushFloorFlame::FixedUpdate() {
    MapController* map = MapController::Instance();
    if (!map || !map->InRush) Engine::Destroy(GameObject());
}

} // namespace ProjectApp
