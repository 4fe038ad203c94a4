/*
 * Converts the lane's world height to scroll-content pixels once, at Start; without a lane, map or
 * scroll rect the controls stay where they were built.
 */
#include "game/scene/LaneControls.h"

#include "gameplay/LaneStack.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"

namespace ProjectApp {

void LaneControls::Start() {
    MapController* map = MapController::Instance();
    if (!lane || !map || !map->LevelScrollRect) return;
    const float y = map->LevelScrollRect->WorldToContentPixels(lane->GetTransform().Position().y);
    GetTransform().SetLocalPosition({0, y, 0});
}

} // namespace ProjectApp
