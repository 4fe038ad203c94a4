#pragma once

#include "engine/Vector.h"

namespace Engine {

// Where the portrait design picture lies in a window: scaled as large as it fits, centred, with
// bars at the sides of a wide window and above and below a tall one. Window points (what the mouse
// and touch report) and output pixels (what the renderer draws, more of them on a high-DPI screen)
// may differ; both sizes come in, so one conversion serves every screen.
struct Letterbox {
    float scale = 1;           // output pixels per design pixel
    int offsetX = 0;           // the picture's left edge, in design pixels from the output's
    int offsetY = 0;           // its top edge, likewise
    float pixelsPerPointX = 1; // output pixels per window point
    float pixelsPerPointY = 1;

    static Letterbox Fit(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // A window point (top-left origin, y down) to a screen point in design pixels (bottom-left
    // origin, y up), as the pointer events use them. Points on a bar lie outside 0 ... design size.
    Vector2 WindowToScreen(float windowX, float windowY) const;
};

} // namespace Engine
