#pragma once
// Keeps a lane's controls (upgrade and purchase buttons) on their lane: they live in the scroll
// content, the lane in the world.
#include "engine/Component.h"

namespace ProjectApp {

class Level;

class LaneControls : public Engine::Component {
public:
    Level* lane = nullptr;

    void Start() override;
};

} // namespace ProjectApp
