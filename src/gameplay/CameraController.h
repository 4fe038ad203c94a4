#pragma once
// Fits the main camera to the screen's width: `Value` design pixels fill it.
#include "engine/Component.h"

namespace ProjectApp {

class CameraController : public Engine::Component {
public:
    float Value = 1080.0f; // design pixels

    void Update() override;
};

} // namespace ProjectApp
