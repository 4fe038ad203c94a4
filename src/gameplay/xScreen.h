#pragma once
// Screen tests of the helper kit, in the main camera's view.
#include "engine/Vector.h"

namespace Tolvix {

class xScreen {
public:
    // Beyond the right edge of the view by more than `margin` world units (horizontal axis only).
    static bool OutOfScreen(Engine::Vector3 world, float margin = 1.0f);
    // The screen point (design pixels) of a world position; the origin when there is no camera.
    static Engine::Vector2 ScreenPoint(Engine::Vector3 world);
    static float ScreenHeight();
    static float ScreenWidth();
};

} // namespace Tolvix
