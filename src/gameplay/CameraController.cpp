/*
 * Sets the main camera's half-height from the screen's aspect: at aspect 0.5 the default gives
 * 1080 / 0.5 / 200 = 10.8.
 */
#include "gameplay/CameraController.h"

#include "engine/render/Camera.h"
#include "gameplay/xScreen.h"

namespace ProjectApp {

void CameraController::Update() {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const float aspect = Tolvix::xScreen::ScreenWidth() / Tolvix::xScreen::ScreenHeight();
    camera->orthographicSize = Value / aspect / 200.0f;
}

} // namespace ProjectApp
