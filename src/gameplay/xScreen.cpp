/*
 * Answers screen questions through the main camera and the fixed design size. Without a camera,
 * nothing counts as off screen and ScreenPoint returns a default vector.
 */
#include "gameplay/xScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"

namespace Tolvix {

bool xScreen::OutOfScreen(Engine::Vector3 world, float margin) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    // The edge is converted to world units, so the margin is too: with the edge at 9 and a margin
    // of 2, x = 10.5 is still inside and 11.5 is out.
    const float rightEdge = camera->ScreenToWorldPoint({ScreenWidth(), 0}).x;
    return world.x > rightEdge + margin;
}

Engine::Vector2 xScreen::ScreenPoint(Engine::Vector3 world) {
    const Engine::Camera* camera = Engine::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world) : Engine::Vector2{};
}

float xScreen::ScreenHeight() {
    return static_cast<float>(Engine::Display::kDesignHeight);
}

float xScreen::ScreenWidth() {
    return static_cast<float>(Engine::Display::kDesignWidth);
}

} // namespace Tolvix
