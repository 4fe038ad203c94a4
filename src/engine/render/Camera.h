#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/art/Color.h"

namespace Engine {

// Orthographic camera. Screen points are design pixels (1080 x 1920), origin bottom left, y up;
// at the default size one world unit is 100 design pixels.
class Camera : public Component {
public:
    float orthographicSize = 9.6f; // half the view height in world units
    Color background = Color::FromBytes(24, 28, 40);

    void OnEnable() override;
    void OnDisable() override;

    float PixelsPerUnit() const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // Whether a world point falls on the screen as drawn, widened by `margin` design pixels.
    bool IsOnScreen(Vector3 world, float margin = 0.0f) const;
    // The main camera: the first enabled one tagged "MainCamera", else the first enabled one.
    static Camera* Main();
};

} // namespace Engine
